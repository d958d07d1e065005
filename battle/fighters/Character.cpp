/*
 * Brings a fighter into the match and handles its stats, health, outfit and win. Start fetches the
 * components and the model, then splits: a hero reports to the match and later gets stats and
 * health through SetupPlayer, while an enemy goes through RegisterEnemy, which can be repeated
 * until the hero and the stats are there. Init with stats must precede InitHealth, which fills
 * health from maxHeal. Winning reaches the hero through the match's static OnWin event, joined on
 * enable and left on disable.
 */
#include "battle/fighters/Character.h"

#include "battle/camera/CameraFollow.h"
#include "battle/fighters/FighterFx.h"
#include "battle/fighters/HealBarController.h"
#include "battle/fighters/HealthyBar.h"
#include "battle/fighters/IMatch.h"
#include "battle/pickups/CollectFoodEffect.h"
#include "battle/pickups/FoodChecking.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Joystick.h"
#include "foundation/Events.h"
#include "foundation/Model.h"
#include "foundation/VfxController.h"
#include "persistence/DataController.h"
#include "progression/OutfitManager.h"

#include <algorithm>

// The fighter's start-up, stats, health and win. Charge and dash are in CharacterDash.cpp,
// walking in CharacterMove.cpp, contacts, hits and death in CharacterHits.cpp.

using namespace engine;
using OutfitManager = Nimbrel::Application::Manager::OutfitManager;

namespace {
/// Walking speed under the speed booster, at least.
constexpr float kSpeedUpSpeed = 6.0f;
/// The last stat rows repeat once the level passes the enemy table.
constexpr int kRepeatRows = 10;
} // namespace

void Character::Start() {
    if (!rb) rb = gameObject()->GetComponent<Rigidbody>();
    // Colliders already assigned are kept; the object is searched only when the list is empty.
    if (capsuleColliders.empty())
        for (CapsuleCollider* c : gameObject()->GetComponents<CapsuleCollider>()) capsuleColliders.emplace_back(c);
    attacked.reserve(8); // a dash rarely strikes more; the first strikes then allocate nothing
    // Only a manually initialised hero not named kSuperHeroName wears the chosen outfit; the
    // others keep the model they were given.
    if (isInitManually && !isEnemy && gameObject()->name() != kSuperHeroName) {
        Nimbrel::Events::OutfitChanged.Subscribe(Nimbrel::BusEvent<>::Callback::Bind(this, &Character::OnOutfitChanged));
        outfitSubscribed_ = true;
        OutfitManager::Initialize();
        SpawnOutfitModel();
    }
    // Comes after the outfit is spawned, since that replaces `model`; the ragdoll, hit position
    // and animator must be read from the new one.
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
        InitWeaponControl();
    } else {
        RegisterEnemy();
    }
}

void Character::RegisterEnemy() {
    IMatch* match = IMatch::Current.get();
    if (!match || !match->player()) return; // tried again every frame until the hero is there
    // Later calls skip this block, so the enemy enters the match's list once even if its stats
    // arrive some frames afterwards.
    if (!registered_) {
        registered_ = true;
        match->AddEnemy(this);
        target = match->player()->transform();
        const UpgradeTable* stats = match->EnemyStats();
        if (autoGetData && stats && stats->Length() > 0) {
            const UpgradeTable& table = *stats;
            int i = DataController::CurrentLevel();
            // With 30 rows, level 30 uses row 20, level 37 row 27 and level 40 row 20 again.
            if (i >= table.Length()) i = table.Length() - kRepeatRows + i % kRepeatRows;
            // The clamp covers tables shorter than the repeat span: 5 rows at level 12 give 5 - 10
            // + 2 = -3, which becomes row 0.
            Init(table[std::clamp(i, 0, table.Length() - 1)]);
        }
    }
    if (!isDataInit) return; // the level generator assigns stats right after spawning
    // Reached only with stats present, because InitHealth copies maxHeal into the current health.
    ready_ = true;
    GetRandomPos();
    InitHealth();
}

void Character::SetProtect() {
    for (Collider* c : gameObject()->GetComponents<Collider>()) {
        // Triggers stay on; the first solid collider is switched off and the search ends there.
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
    // The old model goes first, then Init points ragdoll, hit position and animator at the
    // replacement.
    Object::Destroy(model->gameObject());
    SpawnOutfitModel();
    Init(model.get());
}

void Character::OnDestroy() {
    ReleaseWeaponControl();
    // The flag mirrors the condition in Start, so only a fighter that subscribed unsubscribes,
    // with the same object and method bound.
    if (outfitSubscribed_)
        Nimbrel::Events::OutfitChanged.Unsubscribe(Nimbrel::BusEvent<>::Callback::Bind(this, &Character::OnOutfitChanged));
}

// Caches the model's parts on the fighter, so this must run again whenever the model is swapped.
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
    // Lets RegisterEnemy go past its stats check, whether the stats came from the enemy table or
    // from outside.
    isDataInit = true;
    isFollow = false;
    // The booster is a floor, not a bonus: speed 4.5 becomes 6, while 7 stays 7. Enemies never get
    // it.
    if (!isEnemy && IMatch::Current && IMatch::Current->HasBooster(IMatch::Booster::SpeedUp)) speed = std::max(speed, kSpeedUpSpeed);
}

void Character::InitHealth() {
    canMove = true;
    currentHeal = maxHeal;
    // Without a bar manager the fighter still gets full health, and a bar it already holds is
    // reset to the new maximum.
    if (HealBarController::Manager)
        healthyBar = HealBarController::Manager->GetBar(isEnemy, HealBarController::kDefaultOffset, transform());
    if (healthyBar) healthyBar->Init(maxHeal);
}

void Character::SetupPlayer() {
    if (!IMatch::Current) {
        Log::Warning("Character::SetupPlayer: no match manager");
        return;
    }
    // The hero's counterpart to the enemy path: the match turns the saved levels into stats, and
    // health is filled from them.
    Init(IMatch::Current->GetData(DataController::LoadCharacterData()));
    InitHealth();
}

void Character::SetEnemyRun() {
    canMove = true;
    isFollow = true;
}

void Character::Slowdown() {
    // Overwrites the working speed only; data.Speed keeps the original value, and a new Init with
    // stats would restore it.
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

// Must bind the same object and method as OnEnable for the listener to be found.
void Character::OnDisable() {
    Entity::OnDisable();
    if (!isEnemy) IMatch::OnWin.RemoveListener(engine::Event<>::Callback::Bind(this, &Character::Win));
}

void Character::Win() {
    // A fighter built in code enables before isEnemy is set, so an enemy may be subscribed too.
    if (isEnemy) return;
    FighterFx::Trigger(animator.get(), "Dance");
    // A charge held when the last enemy fell is dropped: no arrow, no pulled-back camera.
    if (arrow) arrow->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    // Clears the held charge before the camera starts easing back to its resting offset.
    ResetPower();
    if (CameraFollow::Manager) CameraFollow::Manager->DoZoomToDefault(kSlideSeconds);
    SetEnabled(false);
    // Listeners run last, when the charge is dropped and this component is already disabled.
    onWin.Invoke();
}
