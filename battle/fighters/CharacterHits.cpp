#include "battle/fighters/Character.h"

#include "battle/camera/CameraFollow.h"
#include "battle/fighters/BattleSettings.h"
#include "battle/fighters/DamagePopUp.h"
#include "battle/fighters/FighterFx.h"
#include "battle/fighters/HealthyBar.h"
#include "battle/fighters/HitFlash.h"
#include "battle/fighters/IMatch.h"
#include "battle/fighters/Ragdoll.h"
#include "battle/levels/MapController.h"
#include "battle/variants/ShieldProtected.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweening.h"
#include "foundation/Math.h"
#include "foundation/MonoEx.h"

#include <algorithm>
#include <fmt/format.h>

// Contacts, hits and death: a dash strikes each body once, a struck fighter takes damage and is
// knocked back, stunned and recovers, or dies and leaves a ragdoll; every death goes to the match.

using namespace engine;

namespace {
/// Damage of the hero under the super-attack booster.
constexpr float kSuperManDamage = 33.0f;
/// Hit-stop set on every strike, seconds of game time.
constexpr float kHitStop = 0.01f;
/// Shown health above the fighter, local units.
constexpr Vec3 kPopupOffset{0.0f, 3.0f, 0.0f};
/// The struck body's push: horizontal and vertical impulse per unit of direction.
constexpr float kPushSide = 100.0f;
constexpr float kPushUp = 50.0f;
/// Tween name of a struck fighter's turn towards its attacker.
constexpr const char* kHitTurn = "hit.turn";
} // namespace

bool Character::StruckByWeapon() const {
    if (!isEnemy) return false;
    const IMatch* match = IMatch::Current.get();
    const Character* hero = match ? match->player() : nullptr;
    return hero && hero->currentWeaponData;
}

float Character::StrikeDamage() const {
    const IMatch* match = IMatch::Current.get();
    if (!isEnemy) return match && match->HasBooster(IMatch::Booster::SuperMan) ? kSuperManDamage : data.Attack;
    return match && match->HasBooster(IMatch::Booster::Shield) ? 0.0f : data.Attack;
}

void Character::OnTriggerEnter(Collider* other) {
    // A mage's fireball strikes the hero from its own contact (EnemyMageFireBall), once per flight.
    if (!isAttack || !other || isDead) return;
    Transform* struck = other->transform();
    if (std::any_of(attacked.begin(), attacked.end(), [struck](const Ref<Transform>& a) { return a.get() == struck; }))
        return;
    if (other->CompareTag(ShieldProtected::kTag)) {
        // The hero's own bubble: a swing's ring overlaps it and must not strike it.
        if (isEnemy) BounceOff(other);
        return;
    }
    // The cage has no body: it is tested before the bodiless colliders are passed over.
    if (!isEnemy && !other->isTrigger())
        if (IMatch* match = IMatch::Current.get(); match && match->StrikeCage(other->gameObject())) return;
    Rigidbody* body = other->attachedRigidbody();
    if (!body || other->isTrigger()) return;
    attacked.emplace_back(struck);
    if (Character* victim = other->gameObject()->GetComponent<Character>(); victim && victim != this) {
        if (isEnemy && victim->isEnemy) return; // enemies pass through each other
        FighterFx::SetHitStop(kHitStop);
        // A swing knocks away from the hero, whichever way it faces; a dash knocks straight on.
        Vec3 knock = glm::normalize(transform()->forward());
        if (currentWeaponData) {
            Vec3 away = victim->transform()->position() - transform()->position();
            away.y = 0.0f;
            if (glm::length(away) > 1e-4f) knock = glm::normalize(away);
        }
        if (CameraFollow::Manager) CameraFollow::Manager->Shake(1.0f);
        victim->Hit(knock, StrikeDamage(), true);
        if (!isEnemy && !victim->isDead) IMatch::OnPetTarget.Invoke(victim);
    }
    Vec3 at = hitPos ? hitPos->position() : transform()->position();
    if (currentWeaponData) at = Vec3(struck->position().x, struck->position().y, at.z);
    FighterFx::SpawnFor(hitEffect, at, Quat(1.0f, 0.0f, 0.0f, 0.0f), 3.0f);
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
    BeginHit();
    if (TakeDamage(damage)) {
        Die(dir, isSlow);
        return;
    }
    EndHitStop(isSlow);
    HitFeedback();
    const float s = data.MinStrength + (data.MaxStrength - data.MinStrength) * (1.0f - GetRatioHealth());
    KnockBack(dir, s, kRecoverSeconds, true);
}

void Character::BeginHit() {
    onHit.Invoke();
    StopAllCoroutines();
    isFollow = false;
    ResetPower();
}

void Character::EndHitStop(bool isSlow) {
    if (!slowHit) return;
    slowHit = false;
    if (isSlow) FighterFx::SetHitStop(kHitStop);
}

void Character::HitFeedback() {
    // An enemy struck by an armed hero makes no kick: the swing has its own sound.
    if (!StruckByWeapon()) {
        FighterFx::PlaySound(&Ostra::Common::SoundTable::kick);
        if (auto* table = FighterFx::Sounds(); table && !table->hit.empty()) SoundEx::Play(Ostra::Common::Utils::GetRandom(table->hit), 1.0f);
    }
    FighterFx::PlayHaptic(isEnemy ? Ostra::Common::HapticTypes::LightImpact : Ostra::Common::HapticTypes::MediumImpact);
}

void Character::BounceOff(Collider* bubble) {
    FighterFx::SpawnFor(hitEffect, hitPos ? hitPos->position() : transform()->position(), QuatIdentity, 3.0f);
    StopDashTweens();
    DashDone();
    FighterFx::SetHitStop(kHitStop);
    Hit(-glm::normalize(transform()->forward()), 0.0f, true);
    if (ShieldProtected* shield = bubble->GetComponentInParent<ShieldProtected>()) shield->SetTrigger(transform()->position());
}

void Character::KnockBack(const Vec3& dir, float s, float recoverSeconds, bool flinch) {
    Transform* t = transform();
    StopTween(kHitTurn);
    const Quat from = t->rotation();
    const Quat to = glm::length(Vec3(dir.x, 0.0f, dir.z)) > 0.0f ? Quaternion::LookRotation(-Vec3(dir.x, 0.0f, dir.z)) : from;
    Value(1.0f, 0.0f, 1.0f, [this, from, to](float f) { transform()->SetRotation(glm::slerp(from, to, f)); })
        .SetEase(Ease::Linear);
    Name(kHitTurn);
    Sequence();

    // A dash struck short ends here as its last step would have: its tween is killed below, and a
    // dash left open would keep the fighter frozen and striking whatever it walks into.
    if (isAttack) EndDash();
    Tweens::Kill(t);
    StopDashTweens();
    const Vec3 p = t->position();
    if (flinch) {
        FighterFx::Trigger(animator.get(), "Hit");
        FighterFx::SetBool(animator.get(), "StopFly", false);
    }
    DOJump(t, Vec3(p.x + dir.x * s, 0.0f, p.z + dir.z * s), 0.5f, 1, kJumpSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([this, dir, recoverSeconds, flinch] {
            if (CheckDrop(dir)) return;
            Transform* self = transform();
            const Vec3 flat(dir.x, 0.0f, dir.z);
            const Vec3 slide = glm::length(flat) > 0.0f ? glm::normalize(flat) : Vec3(0.0f);
            auto slid = [this, dir, recoverSeconds, flinch] {
                if (flinch) FighterFx::SetBool(animator.get(), "StopFly", true);
                StopAllCoroutines();
                if (CheckDrop(dir)) return;
                MonoEx::WaitForSec(this, recoverSeconds, [this] {
                    canMove = true;
                    isFollow = true;
                });
            };
            DOMove(self, self->position() + slide, kSlideSeconds).SetEase(Ease::OutQuad).OnComplete(slid);
        });
}

void Character::Die(const Vec3& dir, bool isSlow) {
    onDead.Invoke();
    isDead = true;
    if (isSlow && Slow::Manager) Slow::Manager->SlowDown(0.05f, 0.1f);
    const Vec3 pos = transform()->position();
    const Quat look = glm::length(dir) > 0.0f ? Quaternion::LookRotation(dir) : Quat(1.0f, 0.0f, 0.0f, 0.0f);
    FighterFx::SpawnFor(finishHit, pos + Vec3(0.0f, 1.0f, 0.0f), look, 3.0f);
    // A tween timer, not a routine: the fighter's routines stop with its object.
    Tweens::DelayedCall(0.1f, [this, dir] {
        Ragdoll* body = ActiveRagdoll();
        if (!body) return;
        if (smoke && body->CenterBody()) Object::Instantiate(smoke, body->CenterBody());
        body->AddForceAll((dir * 5.0f + Vec3(0.0f, 2.0f, 0.0f)) * 1.5f);
        FighterFx::PlayHaptic(Ostra::Common::HapticTypes::HeavyImpact);
        FighterFx::PlaySound(&Ostra::Common::SoundTable::flyingDeath);
    }).SetTarget(gameObject());
    IMatch::InvokeKill(this);
    if (!StruckByWeapon()) FighterFx::PlaySound(&Ostra::Common::SoundTable::kickFinish);
}

bool Character::TakeDamage(float damage) {
    currentHeal -= damage;
    if (DamagePopUp::Manager)
        DamagePopUp::Manager->SpawnText(fmt::format("-{}", BattleSettings::Shown(damage)),
                                        transform()->position() + kPopupOffset);
    if (healthyBar) healthyBar->UpdateHealth(currentHeal);
    if (hitFlash && damage > 0.0f) hitFlash->Flash();
    return currentHeal * BattleSettings::healthPercent < 1.0f;
}

void Character::Hit(float damage) {
    if (isDead) return;
    if (TakeDamage(damage)) {
        SetDead();
        IMatch::InvokeKill(this);
        Ragdoll* body = ActiveRagdoll();
        if (body && IMatch::companion) body->AddForceToHead(IMatch::companion->forward());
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
