#include "battle/fighters/Character.h"

#include "battle/fighters/BattleSettings.h"
#include "battle/camera/CameraFollow.h"
#include "battle/pickups/CollectFoodEffect.h"
#include "battle/fighters/DamagePopUp.h"
#include "battle/pickups/FoodChecking.h"
#include "battle/fighters/IMatch.h"
#include "battle/fighters/HealBarController.h"
#include "battle/fighters/HealthyBar.h"
#include "battle/levels/MapController.h"
#include "battle/fighters/Ragdoll.h"
#include "battle/match/Slow.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/kit/ObjectPool.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Joystick.h"
#include "foundation/Math.h"
#include "foundation/SoundEx.h"
#include "foundation/SoundManager.h"
#include "foundation/VibrateManager.h"
#include "foundation/Model.h"
#include "foundation/MonoEx.h"
#include "foundation/Events.h"
#include "foundation/VfxController.h"
#include "persistence/DataController.h"
#include "progression/OutfitManager.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

using namespace engine;
using OutfitManager = Nimbrel::Application::Manager::OutfitManager;

namespace {
/// Radius of the forward sweep made at a dash or shot release, world units.
constexpr float kSweepRadius = 0.5f;
/// Damage of the hero under the super-attack booster.
constexpr float kSuperManDamage = 33.0f;
/// Hit-stop set on every strike, seconds of game time.
constexpr float kHitStop = 0.01f;
/// Walking speed under the speed booster, at least.
constexpr float kSpeedUpSpeed = 6.0f;
/// Shown health above the fighter, local units.
constexpr Vec3 kPopupOffset{0.0f, 3.0f, 0.0f};
/// The struck body's push: horizontal and vertical impulse per unit of direction.
constexpr float kPushSide = 100.0f;
constexpr float kPushUp = 50.0f;
/// The last stat rows repeat once the level passes the enemy table.
constexpr int kRepeatRows = 10;
/// Tween name of a struck fighter's turn towards its attacker.
constexpr const char* kHitTurn = "hit.turn";

void SetBool(Animator* a, std::string_view name, bool v) {
    if (a) a->SetBool(name, v);
}
void Trigger(Animator* a, std::string_view name) {
    if (a) a->SetTrigger(name);
}
void SetHitStop(float seconds) {
    if (Slow::Manager) Slow::Manager->duration = seconds;
}
/// A pooled effect copy for `life` seconds: strikes come often, copies are reused.
void SpawnFor(const Prefab* prefab, const Vec3& pos, const Quat& rot, float life) {
    if (!prefab) return;
    if (GameObject* go = ObjectPool::Spawn(prefab, pos, rot)) ObjectPool::Despawn(go, life);
}
} // namespace

// ---- start-up ----

void Character::Start() {
    if (!rb) rb = gameObject()->GetComponent<Rigidbody>();
    if (capsuleColliders.empty())
        for (CapsuleCollider* c : gameObject()->GetComponents<CapsuleCollider>()) capsuleColliders.emplace_back(c);
    attacked.reserve(8); // a dash rarely strikes more; the first strikes then allocate nothing
    if (isInitManually && !isEnemy && gameObject()->name() != kSuperHeroName) {
        Nimbrel::Events::OutfitChanged.Subscribe(Nimbrel::BusEvent<>::Callback::Bind(this, &Character::OnOutfitChanged));
        outfitSubscribed_ = true;
        OutfitManager::Initialize();
        SpawnOutfitModel();
    }
    if (model) Init(model.get());
    if (isInitManually) InitFoodCollect();
    if (const VfxController* vfx = VfxController::Manager) {
        hitEffect = vfx->hit;
        smoke = vfx->smoke;
        finishHit = vfx->finishHit;
        dashEffect = vfx->dashEffect;
    }
    if (!isEnemy) {
        if (IMatch::Current) IMatch::Current->SetPlayer(this);
        if (!joystick && heroJoystick) joystick = heroJoystick();
        // Hook: the weapon holder and the joystick's pointer-up swing join here with weapons.
    } else {
        RegisterEnemy();
    }
}

void Character::RegisterEnemy() {
    IMatch* match = IMatch::Current.get();
    if (!match || !match->player()) return; // tried again every frame until the hero is there
    if (!registered_) {
        registered_ = true;
        match->AddEnemy(this);
        target = match->player()->transform();
        const UpgradeTable* stats = match->EnemyStats();
        if (autoGetData && stats && stats->Length() > 0) {
            const UpgradeTable& table = *stats;
            int i = DataController::CurrentLevel();
            if (i >= table.Length()) i = table.Length() - kRepeatRows + i % kRepeatRows;
            Init(table[std::clamp(i, 0, table.Length() - 1)]);
        }
    }
    if (!isDataInit) return; // the level generator assigns stats right after spawning
    ready_ = true;
    GetRandomPos();
    InitHealth();
}

void Character::SetProtect() {
    for (Collider* c : gameObject()->GetComponents<Collider>()) {
        if (c->isTrigger()) continue;
        c->SetEnabled(false);
        return;
    }
}

void Character::SpawnOutfitModel() {
    const auto* outfit = OutfitManager::currentOutfitData;
    if (!outfit || !outfit->outfitObject) {
        Log::Warning("Character: no outfit model to wear");
        return;
    }
    GameObject* copy = Object::Instantiate(outfit->outfitObject, transform());
    model = copy ? copy->GetComponent<Model>() : nullptr;
}

void Character::OnOutfitChanged() {
    if (!model) return;
    Object::Destroy(model->gameObject());
    SpawnOutfitModel();
    Init(model.get());
}

void Character::OnDestroy() {
    // Hook: the hero also leaves the weapon selection here once weapons exist.
    if (outfitSubscribed_)
        Nimbrel::Events::OutfitChanged.Unsubscribe(Nimbrel::BusEvent<>::Callback::Bind(this, &Character::OnOutfitChanged));
}

void Character::Init(Model* m) {
    model = m;
    if (!m) return;
    ragdoll = m->Ragdoll();
    hitPos = m->HitPos();
    animator = m->Animator();
}

void Character::InitFoodCollect() {
    if (GameObject* fx = Object::Instantiate(Resources::LoadPrefab(CollectFoodEffect::PrefabPath), transform())) {
        fx->transform()->SetLocalPosition(Vec3(0.0f, 2.5f, 0.3f));
        collectFoodEffect = fx->GetComponent<CollectFoodEffect>();
    }
    if (GameObject* sensor = Object::Instantiate(Resources::LoadPrefab(FoodChecking::PrefabPath), transform()))
        sensor->transform()->SetLocalPosition(Vec3(0.0f));
}

void Character::PlayCollectFoodEffect() {
    if (collectFoodEffect) collectFoodEffect->PlayEffect();
}

void Character::PlayDoubleCollectFoodEffect() {
    if (collectFoodEffect) collectFoodEffect->PlayDoubleEffect();
}

void Character::Init(const UpgradeTable::Data& stats) {
    data = stats;
    speed = data.Speed;
    maxHeal = data.Health;
    speedPowerUp = data.Charge;
    isDataInit = true;
    isFollow = false;
    if (!isEnemy && IMatch::Current && IMatch::Current->HasBooster(IMatch::Booster::SpeedUp)) speed = std::max(speed, kSpeedUpSpeed);
}

void Character::InitHealth() {
    canMove = true;
    currentHeal = maxHeal;
    if (HealBarController::Manager)
        healthyBar = HealBarController::Manager->GetBar(isEnemy, HealBarController::kDefaultOffset, transform());
    if (healthyBar) healthyBar->Init(maxHeal);
}

void Character::SetupPlayer() {
    if (!IMatch::Current) {
        Log::Warning("Character::SetupPlayer: no match manager");
        return;
    }
    Init(IMatch::Current->GetData(DataController::LoadCharacterData()));
    InitHealth();
}

void Character::SetEnemyRun() {
    canMove = true;
    isFollow = true;
}

void Character::Slowdown() {
    speed = 0.5f;
    if (animator) animator->SetSpeed(0.3f);
    canAttack = false;
}

void Character::ActiveColliders(bool active) {
    for (auto& c : capsuleColliders)
        if (c) c->SetEnabled(active);
}

void Character::OnEnable() {
    Entity::OnEnable();
    if (!isEnemy) IMatch::OnWin.AddListener(engine::Event<>::Callback::Bind(this, &Character::Win));
}

void Character::OnDisable() {
    Entity::OnDisable();
    if (!isEnemy) IMatch::OnWin.RemoveListener(engine::Event<>::Callback::Bind(this, &Character::Win));
}

void Character::Win() {
    // A fighter built in code enables before isEnemy is set, so an enemy may be subscribed too.
    if (isEnemy) return;
    Trigger(animator.get(), "Dance");
    // A charge held when the last enemy fell is dropped: no arrow, no pulled-back camera.
    if (arrow) arrow->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    ResetPower();
    if (CameraFollow::Manager) CameraFollow::Manager->DoZoomToDefault(kSlideSeconds);
    SetEnabled(false);
    onWin.Invoke();
}

// ---- charge and dash ----

Vec2 Character::ReadStick() const {
    if (!joystick) return Vec2(0.0f);
    return Vec2(joystick->Horizontal(), joystick->Vertical());
}

void Character::Update() {
    if (isEnemy && !ready_) RegisterEnemy();
    if (!canMove) return;
    if (!isEnemy) HeroControl();
    else if (canAttack) EnemyWindUp();
}

void Character::HeroControl() {
    // Hook: with a weapon in hand the stick only charges the attack zone and the swing comes from
    // the joystick's pointer-up; weapons do not exist yet.
    const Vec2 stick = ReadStick();
    if (stick.x != 0.0f || stick.y != 0.0f) {
        direction = Vec3(stick.x, 0.0f, stick.y);
        SetBool(animator.get(), "Run", true);
        AddPower();
    } else {
        ReleasePower();
        SetBool(animator.get(), "Run", false);
    }
}

void Character::UpdateArrow(float value) {
    if (arrow) arrow->SetSize(Vec2(value, 1.0f));
}

void Character::AddPower() {
    if (arrow) arrow->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    if (power < MaxPower) power += (isEnemy ? Time::fixedDeltaTime() : Time::deltaTime()) * speedPowerUp;
    else power = MaxPower;
    UpdateArrow(power);
    if (!isEnemy && CameraFollow::Manager) CameraFollow::Manager->Zoom(power / MaxPower);
}

void Character::ResetPower() {
    power = 0.0f;
    UpdateArrow(0.0f);
}

void Character::ReleasePower() {
    if (arrow) arrow->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    if (power < MinPower) direction = Vec3(0.0f);
    // Hook: a shooter (isShot) fires here instead of dashing once shooters exist.
    else Dash();
    power = 0.0f;
    UpdateArrow(0.0f);
}

namespace {
// Effects go through the sound manager (created on first use; silent without an audio device).
Ostra::Common::SoundTable* Sounds() {
    auto* manager = Ostra::Common::SoundManager::Instance();
    return manager ? manager->SoundTable() : nullptr;
}
void PlaySound(engine::AudioClipPtr Ostra::Common::SoundTable::*slot) {
    if (auto* table = Sounds()) SoundEx::Play(table->*slot, 1.0f);
}
void PlayHaptic(Ostra::Common::HapticTypes type) {
    if (auto* v = Ostra::Common::VibrateManager::Instance()) v->Haptic(type);
}
} // namespace

void Character::Dash() {
    Transform* t = transform();
    PlaySound(&Ostra::Common::SoundTable::dash);
    if (dashEffect) {
        const Vec3 yaw = Quaternion::EulerAngles(t->rotation());
        if (GameObject* fx = ObjectPool::Spawn(dashEffect, t->position(), Quaternion::Euler(-31.0f, yaw.y, 0.0f)))
            ObjectPool::Despawn(fx, 2.0f);
    }
    // Off and on again: the colliders are registered anew with the physics world for every dash.
    ActiveColliders(false);
    isAttack = true;
    ActiveColliders(true);
    canMove = false;
    Trigger(animator.get(), "Fly");
    SetBool(animator.get(), "StopFly", false);

    const float d = power * t->localScale().z;
    const Vec3 forward = glm::normalize(t->forward());
    slowHit = false;
    if (!isEnemy) {
        RaycastHit hit;
        if (Physics::SphereCast(t->position() + forward, kSweepRadius, forward, hit, d, Physics::kAllLayers))
            onBeginDash.Invoke(d, hit.transform);
        else
            slowHit = true;
    }
    const float p = power / MaxPower;
    DOMove(t, t->position() + forward * d, durationDash)
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .SetTarget(gameObject())
        .OnComplete([this, p] {
            Transform* self = transform();
            DOMove(self, self->position() + glm::normalize(self->forward()) * (2.0f * p), kSlideSeconds)
                .SetTarget(gameObject());
            DashDone();
        });
    if (!isEnemy && CameraFollow::Manager) CameraFollow::Manager->DoZoomToDefault(0.3f);
}

void Character::DashDone() {
    // Hook: a fighter with a weapon in hand ends its swing elsewhere.
    EndDash();
    SetBool(animator.get(), "StopFly", true);
    CheckDrop(glm::normalize(transform()->forward()));
}

void Character::EndDash() {
    onDashDone.Invoke();
    isAttack = false;
    direction = Vec3(0.0f);
    canMove = true;
    attacked.clear();
}

void Character::StopDashTweens() { Tweens::Kill(gameObject()); }

// ---- walking ----

void Character::FixedUpdate() {
    if (!canMove) return;
    if (isEnemy) {
        EnemyMoving();
        return;
    }
    if (direction.x == 0.0f && direction.z == 0.0f) return;
    const float step = Time::fixedDeltaTime() * speed;
    Vec3 pos = rb ? rb->position() : transform()->position();
    if (const MapController* map = MapController::Manager.get()) {
        pos.x = std::clamp(pos.x + direction.x * step, float(map->mapBound.lowX), float(map->mapBound.highX));
        pos.z = std::clamp(pos.z + direction.z * step, float(map->mapBound.lowY), float(map->mapBound.highY));
    } else {
        pos += Vec3(direction.x, 0.0f, direction.z) * step;
    }
    const Quat turn = Quaternion::Euler(0.0f, glm::degrees(std::atan2(direction.x, direction.z)), 0.0f);
    if (rb) {
        rb->MovePosition(pos);
        rb->MoveRotation(turn);
    } else {
        transform()->SetPosition(pos);
        transform()->SetRotation(turn);
    }
}

Vec3 Character::Direction() const { return target ? target->position() - transform()->position() : Vec3(0.0f); }

float Character::Distance() const { return glm::length(Direction()); }

bool Character::IsInsideView() const { return glm::dot(Direction(), glm::normalize(transform()->forward())) > 0.9f; }

void Character::EnemyMoving() {
    if (!target || !isFollow) {
        SetBool(animator.get(), "Run", false);
        return;
    }
    SetBool(animator.get(), "Run", true);
    const float range = power; // a shooter would use viewDistance
    if (Distance() <= range) {
        direction = glm::normalize(Direction());
    } else {
        direction = nextPos - transform()->position();
        if (glm::length(direction) < 1.0f) GetRandomPos();
        if (glm::length(direction) > 0.0f) direction = glm::normalize(direction);
    }
    const float dist = Distance();
    if (dist > distanceFollow) Move(direction);
    else if (dist < distanceFollow) Move(-direction);
    else SetBool(animator.get(), "Run", false);
}

void Character::Move(const Vec3& dir) {
    const float step = Time::fixedDeltaTime() * speed;
    Transform* t = transform();
    Vec3 pos = t->position() + glm::normalize(t->forward()) * step;
    if (const MapController* map = MapController::Manager.get()) {
        pos.x = std::clamp(pos.x, float(map->mapBound.lowX), float(map->mapBound.highX));
        pos.z = std::clamp(pos.z, float(map->mapBound.lowY), float(map->mapBound.highY));
    }
    if (rb) rb->MovePosition(pos);
    else t->SetPosition(pos);
    Rotation(dir);
    if (isCharge) AddPower();
}

void Character::Rotation(const Vec3& dir) const { Rotation(dir, Time::fixedDeltaTime() * 5.0f); }

void Character::Rotation(const Vec3& dir, float factor) const {
    if (glm::length(Vec3(dir.x, 0.0f, dir.z)) <= 0.0f) return;
    Transform* t = transform();
    const Quat to = glm::slerp(t->rotation(), Quaternion::LookRotation(Vec3(dir.x, 0.0f, dir.z)), factor);
    if (rb) rb->MoveRotation(to);
    else t->SetRotation(to);
}

void Character::GetRandomPos() {
    const Vec3 u = Random::insideUnitSphere();
    const float a = float(Random::Range(-10, 10));
    nextPos = Vec3(u.x * a, 0.0f, u.z * a);
}

void Character::EnemyWindUp() {
    if (power * transform()->localScale().x > Distance() + 1.0f && IsInsideView()) {
        canMove = false;
        SetBool(animator.get(), "Run", false);
        if (arrow) arrow->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        Value(0.5f, 0.0f, 1.0f, [this](float t) {
            const Quat to = glm::slerp(transform()->rotation(), Quaternion::LookRotation(Direction()), t);
            transform()->SetRotation(to);
        });
        Value(1.0f, 0.0f, 1.0f, [this](float t) {
            if (arrow) arrow->SetColor(engine::Color(1.0f, 1.0f - t, 1.0f - t, t));
        }).SetEase(Ease::Linear);
        Finish([this] { ReleasePower(); });
        Sequence();
    } else if (arrow) {
        arrow->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    }
}

// ---- contacts, hits and death ----

float Character::StrikeDamage() const {
    const IMatch* match = IMatch::Current.get();
    if (!isEnemy) return match && match->HasBooster(IMatch::Booster::SuperMan) ? kSuperManDamage : data.Attack;
    return match && match->HasBooster(IMatch::Booster::Shield) ? 0.0f : data.Attack;
}

void Character::OnTriggerEnter(Collider* other) {
    // Hook: a mage fireball hits the hero here whatever isAttack once mages exist.
    if (!isAttack || !other || isDead) return;
    Transform* struck = other->transform();
    if (std::any_of(attacked.begin(), attacked.end(), [struck](const Ref<Transform>& a) { return a.get() == struck; }))
        return;
    Rigidbody* body = other->attachedRigidbody();
    if (!body || other->isTrigger()) return;
    // Hook: the booster shield bounce and jail breaking join here with those objects.
    attacked.emplace_back(struck);
    if (Character* victim = other->gameObject()->GetComponent<Character>(); victim && victim != this) {
        if (isEnemy && victim->isEnemy) return; // enemies pass through each other
        SetHitStop(kHitStop);
        const Vec3 knock = glm::normalize(transform()->forward());
        if (CameraFollow::Manager) CameraFollow::Manager->Shake(1.0f);
        victim->Hit(knock, StrikeDamage(), true);
        // Hook: the hero's pet joins the attack here once pets exist.
    }
    const Vec3 at = hitPos ? hitPos->position() : transform()->position();
    SpawnFor(hitEffect, at, Quat(1.0f, 0.0f, 0.0f, 0.0f), 3.0f);
    StopDashTweens();
    ApplyForce(body);
    DashDone();
}

void Character::ApplyForce(Rigidbody* body) const {
    if (!body) return;
    Vec3 n = body->position() - transform()->position();
    n = glm::length(n) > 0.0f ? glm::normalize(n) : Vec3(0.0f);
    const Vec3 push(kPushSide * n.x, kPushUp, kPushSide * n.z);
    body->AddForce(push, ForceMode::Impulse);
    body->AddTorque(push, ForceMode::Impulse);
}

void Character::Hit(const Vec3& dir, float damage, bool isSlow) {
    if (isDead) return;
    onHit.Invoke();
    StopAllCoroutines();
    isFollow = false;
    ResetPower();
    if (TakeDamage(damage)) {
        Die(dir, isSlow);
        return;
    }
    if (slowHit) {
        slowHit = false;
        if (isSlow) SetHitStop(kHitStop);
    }
    // The weapon branch will skip these sounds for an enemy struck by an armed hero.
    PlaySound(&Ostra::Common::SoundTable::kick);
    if (auto* table = Sounds(); table && !table->hit.empty()) SoundEx::Play(Ostra::Common::Utils::GetRandom(table->hit), 1.0f);
    PlayHaptic(isEnemy ? Ostra::Common::HapticTypes::LightImpact : Ostra::Common::HapticTypes::MediumImpact);
    KnockBack(dir);
}

void Character::KnockBack(const Vec3& dir) {
    Transform* t = transform();
    StopTween(kHitTurn);
    const Quat from = t->rotation();
    const Quat to = glm::length(Vec3(dir.x, 0.0f, dir.z)) > 0.0f ? Quaternion::LookRotation(-Vec3(dir.x, 0.0f, dir.z)) : from;
    Value(1.0f, 0.0f, 1.0f, [this, from, to](float f) { transform()->SetRotation(glm::slerp(from, to, f)); })
        .SetEase(Ease::Linear);
    Name(kHitTurn);
    Sequence();

    const float s = data.MinStrength + (data.MaxStrength - data.MinStrength) * (1.0f - GetRatioHealth());
    // A dash struck short ends here as its last step would have: its tween is killed below, and a
    // dash left open would keep the fighter frozen and striking whatever it walks into.
    if (isAttack) EndDash();
    Tweens::Kill(t);
    StopDashTweens();
    const Vec3 p = t->position();
    Trigger(animator.get(), "Hit");
    SetBool(animator.get(), "StopFly", false);
    DOJump(t, Vec3(p.x + dir.x * s, 0.0f, p.z + dir.z * s), 0.5f, 1, kJumpSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([this, dir] {
            if (CheckDrop(dir)) return;
            Transform* self = transform();
            const Vec3 flat(dir.x, 0.0f, dir.z);
            const Vec3 slide = glm::length(flat) > 0.0f ? glm::normalize(flat) : Vec3(0.0f);
            DOMove(self, self->position() + slide, kSlideSeconds).SetEase(Ease::OutQuad).OnComplete([this, dir] {
                SetBool(animator.get(), "StopFly", true);
                StopAllCoroutines();
                if (CheckDrop(dir)) return;
                MonoEx::WaitForSec(this, kRecoverSeconds, [this] {
                    canMove = true;
                    isFollow = true;
                });
            });
        });
}

void Character::Die(const Vec3& dir, bool isSlow) {
    onDead.Invoke();
    isDead = true;
    if (isSlow && Slow::Manager) Slow::Manager->SlowDown(0.05f, 0.1f);
    const Vec3 pos = transform()->position();
    const Quat look = glm::length(dir) > 0.0f ? Quaternion::LookRotation(dir) : Quat(1.0f, 0.0f, 0.0f, 0.0f);
    SpawnFor(finishHit, pos + Vec3(0.0f, 1.0f, 0.0f), look, 3.0f);
    // A tween timer, not a routine: the fighter's routines stop with its object.
    Tweens::DelayedCall(0.1f, [this, dir] {
        Ragdoll* body = ActiveRagdoll();
        if (!body) return;
        if (smoke && body->CenterBody()) Object::Instantiate(smoke, body->CenterBody());
        body->AddForceAll((dir * 5.0f + Vec3(0.0f, 2.0f, 0.0f)) * 1.5f);
        PlayHaptic(Ostra::Common::HapticTypes::HeavyImpact);
        PlaySound(&Ostra::Common::SoundTable::flyingDeath);
    }).SetTarget(gameObject());
    IMatch::InvokeKill(this);
    PlaySound(&Ostra::Common::SoundTable::kickFinish);
}

bool Character::TakeDamage(float damage) {
    currentHeal -= damage;
    if (DamagePopUp::Manager)
        DamagePopUp::Manager->SpawnText(fmt::format("-{}", BattleSettings::Shown(damage)),
                                        transform()->position() + kPopupOffset);
    if (healthyBar) healthyBar->UpdateHealth(currentHeal);
    return currentHeal * BattleSettings::healthPercent < 1.0f;
}

void Character::Hit(float damage) {
    if (isDead) return;
    if (TakeDamage(damage)) {
        SetDead();
        IMatch::InvokeKill(this);
        // Hook: the ragdoll is thrown along the pet's forward once pets exist.
        ActiveRagdoll();
    }
}

bool Character::CheckDrop(const Vec3& force) {
    if (isDead) return false;
    if (!MapController::Manager || MapController::Manager->IsInSideMap(transform()->position())) return false;
    SetDead();
    IMatch::InvokeKill(this);
    if (Ragdoll* body = ActiveRagdoll()) body->AddForce(force);
    return true;
}

void Character::SetDead() {
    onDead.Invoke();
    isDead = true;
}

Ragdoll* Character::ActiveRagdoll() {
    Transform* t = transform();
    const Vec3 pos = t->position();
    const Quat rot = t->rotation();
    gameObject()->SetActive(false);
    if (!ragdoll) return nullptr;
    GameObject* copy = Object::Instantiate(ragdoll, pos, rot);
    Ragdoll* body = copy ? copy->GetComponent<Ragdoll>() : nullptr;
    if (body) body->Gray();
    return body;
}
