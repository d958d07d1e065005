/*
 * Runs a fighter with two phases, behind a shield and free, linked by the counter shieldHitted.
 * Each physics step EnemyMoving picks the behaviour from currentState: blocking or walking while
 * shielded, chasing or backing off once free. The directional Hit advances the counter, and the
 * blow that carries it to kBreakHits calls Break, which switches the state to FreeMove. State
 * changes go through ChangeState and ChangeShieldState, so the animator flags are set on a change
 * and not on every step.
 */
#include "battle/variants/CharacterShield.h"

#include "battle/fighters/HitFlash.h"
#include "battle/fighters/IMatch.h"
#include "battle/fighters/HealBarController.h"
#include "battle/levels/MapController.h"
#include "battle/fighters/Ragdoll.h"
#include "battle/variants/EnemyShield.h"
#include "battle/variants/EnemyShieldHealthBar.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/MonoEx.h"

#include <algorithm>
#include <glm/geometric.hpp>

using namespace engine;

namespace {
bool SuperManStrikes() {
    const IMatch* match = IMatch::Current.get();
    return match && match->HasBooster(IMatch::Booster::SuperMan);
}
} // namespace

// ---- states ----

void CharacterShield::ChangeState(State state) {
    if (state == currentState) return;
    currentState = state;
    if (state == State::FreeMove) OnFreeMoveState();
    else if (state == State::Shield) OnShieldState();
}

void CharacterShield::ChangeShieldState(ShieldState state) {
    // Repeated requests end here, which lets ShieldBlock and ShieldMove ask for their state on
    // every step. Only ShieldWalk and ShieldBlock can be entered; other values leave the current
    // state as it is.
    if (state == currentShieldState) return;
    if (state == ShieldState::ShieldWalk) {
        currentShieldState = state;
        OnShieldWalkState();
    } else if (state == ShieldState::ShieldBlock) {
        currentShieldState = state;
        OnShieldBlockState();
    }
}

void CharacterShield::OnShieldState() {
    if (Animator* a = animator.get()) {
        a->SetTrigger("Shield");
        a->SetBool("HasShield", true);
        a->SetBool("ShieldBlock", true);
    }
}

void CharacterShield::OnFreeMoveState() {
    if (Animator* a = animator.get()) {
        a->SetBool("ShieldBlock", false);
        a->SetBool("HasShield", false);
    }
}

void CharacterShield::OnShieldBlockState() {
    if (Animator* a = animator.get()) a->SetBool("ShieldBlock", true);
}

void CharacterShield::OnShieldWalkState() {
    if (Animator* a = animator.get()) a->SetBool("ShieldBlock", false);
}

void CharacterShield::Init(Model* m) {
    Character::Init(m);
    // The order matters: entering Shield sets the ShieldBlock flag, and entering ShieldWalk then
    // clears it, so the bearer starts out walking. Both apply only from None, so another Init
    // keeps the states reached.
    if (currentState == State::None) ChangeState(State::Shield);
    if (currentShieldState == ShieldState::None) ChangeShieldState(ShieldState::ShieldWalk);
}

void CharacterShield::InitHealth() {
    canMove = true;
    currentHeal = maxHeal;
    if (HealBarController::Manager)
        healthyBar = HealBarController::Manager->GetBarEnemyShield(HealBarController::kDefaultOffset, transform());
    if (healthyBar) healthyBar->Init(maxHeal);
}

// Null when there is no bar or it is of another kind, so callers check the result before using it.
EnemyShieldHealthBar* CharacterShield::ShieldBar() const { return dynamic_cast<EnemyShieldHealthBar*>(healthyBar.get()); }

// ---- moving ----

void CharacterShield::Update() { KeepRegistering(); }

void CharacterShield::FixedUpdate() { EnemyMoving(); }

void CharacterShield::EnemyMoving() {
    if (!target || !isFollow) {
        // Run is set only by FreeMove, so only that state has to clear it when the target is lost
        // or following is off.
        if (currentState == State::FreeMove && animator) animator->SetBool("Run", false);
        return;
    }
    if (currentState == State::FreeMove) FreeMove();
    else if (currentState == State::Shield) {
        if (Distance() <= viewDistance) ShieldBlock();
        else ShieldMove();
    }
}

void CharacterShield::ShieldBlock() {
    ChangeShieldState(ShieldState::ShieldBlock);
    const Vec3 to = Direction();
    // With no horizontal offset there is no bearing to turn to, and a zero vector must not be
    // normalised.
    if (glm::length(Vec3(to.x, 0.0f, to.z)) <= 0.0f) return;
    Rotation(glm::normalize(to), kBlockTurn);
}

Vec3 CharacterShield::WanderDirection() {
    Vec3 dir = nextPos - transform()->position();
    // The heading was measured before this call, so the step that reaches the old point still
    // returns the way to it; the new point counts from the next step.
    if (glm::length(dir) < 1.0f) GetRandomPos();
    return glm::length(dir) > 0.0f ? glm::normalize(dir) : dir;
}

void CharacterShield::ShieldMove() {
    ChangeShieldState(ShieldState::ShieldWalk);
    direction = WanderDirection();
    MoveWithShield(direction);
}

void CharacterShield::MoveWithShield(const Vec3& dir) {
    StepForward(Time::fixedDeltaTime() * speed / 3.0f); // a third of the pace behind the shield
    Rotation(dir);
}

void CharacterShield::FreeMove() {
    if (animator) animator->SetBool("Run", true);
    const float dist = Distance();
    // A distance of zero falls through to wandering, since the direction to the target could not
    // be normalised.
    if (dist <= viewDistance && dist > 0.0f) direction = glm::normalize(Direction());
    else direction = WanderDirection();
    // With a distanceFollow of 2 the bearer closes in beyond 2.7 units, backs off below that and
    // stands still at exactly 2.7.
    const float keep = distanceFollow * kFreeFollowFactor;
    if (dist > keep) Move(direction);
    else if (dist < keep) Move(-direction);
}

void CharacterShield::Move(const Vec3& dir) {
    const float step = Time::fixedDeltaTime() * speed;
    Transform* t = transform();
    // The step follows the current forward, not dir, which only steers the turn below. A reversed
    // direction therefore makes the bearer walk a curve until it has turned round.
    Vec3 pos = t->position() + glm::normalize(t->forward()) * step;
    if (const MapController* map = MapController::Manager.get()) {
        // Bounds of -10 and 10 let it walk from -9 to 9. The arena must be at least two units wide
        // on both axes, or the lower limit would pass the upper one, which std::clamp does not
        // allow. The map's Y bounds limit world z.
        pos.x = std::clamp(pos.x, map->mapBound.lowX + 1.0f, map->mapBound.highX - 1.0f);
        pos.z = std::clamp(pos.z, map->mapBound.lowY + 1.0f, map->mapBound.highY - 1.0f);
    }
    if (rb) rb->MovePosition(pos);
    else t->SetPosition(pos);
    Rotation(dir);
    if (isCharge) AddPower();
}

// ---- hits ----

int CharacterShield::ShieldHitsPerStrike() const { return 1; } // Hook: an armed hero's strike counts kBreakHits.

void CharacterShield::Hit(float damage) {
    // While the shield holds, this returns without touching shieldHitted, so such damage cannot
    // wear the shield down.
    if (isDead || !isShieldBroken()) return;
    Character::Hit(damage);
}

void CharacterShield::Hit(const Vec3& dir, float damage, bool isSlow) {
    if (isDead) return;
    BeginHit();
    // Remembered before anything is counted, so Break runs once, on the blow that crosses the
    // limit, and not on later ones.
    const bool wasBroken = isShieldBroken();
    // Adding all three hits ahead of the test below makes the shield count as broken at once, so
    // this same blow also deals damage and can kill. In that case Break is never reached and the
    // shield stays on.
    if (SuperManStrikes()) shieldHitted += kBreakHits;
    // The shield takes the blow whole: the hit that breaks it deals nothing either.
    if (isShieldBroken() && TakeDamage(damage)) {
        Die(dir, isSlow);
        return;
    }
    EndHitStop(isSlow);
    HitFeedback();
    // Once broken, a quarter of the health left gives 1 + 2 * 0.75 = 2.5 units. Knock and flinch
    // are fixed before the hit is counted, so a third ordinary blow still pushes by 0.5 without a
    // flinch.
    const float knock = isShieldBroken() ? kMinKnock + (kMaxKnock - kMinKnock) * (1.0f - GetRatioHealth()) : kBlockedKnock;
    const bool flinch = isShieldBroken();
    if (!isShieldBroken()) {
        shieldHitted += ShieldHitsPerStrike();
        if (EnemyShieldHealthBar* bar = ShieldBar()) bar->UpdateHitText(kBreakHits - shieldHitted);
        if (!isShieldBroken() && animator) animator->SetTrigger("ShieldImpact");
        if (hitFlash) hitFlash->Flash(); // a blocked blow still lands: the bearer flashes
    }
    // The recovery time is read after counting, unlike knock and flinch, so the breaking blow
    // already passes kFreeRecover.
    KnockBack(dir, knock, isShieldBroken() ? kFreeRecover : kBlockedRecover, flinch);
    // However it got there (counted hits or one super-attack hit), the first time the counter
    // reaches three the shield comes off and the bearer moves freely.
    if (!wasBroken && isShieldBroken()) Break();
}

void CharacterShield::Break() {
    // Repeated here for a super-attack blow, which skips the counting branch and would leave the
    // old number and icon on the bar.
    if (EnemyShieldHealthBar* bar = ShieldBar()) bar->UpdateHitText(0);
    if (EnemyShield* s = shield.get()) s->OnBroken();
    ChangeState(State::FreeMove);
    // Older coroutines are stopped before the new wait is set up, so none of them can interfere
    // with the release below.
    StopAllCoroutines();
    MonoEx::WaitForSec(this, kBreakRecover, [this] {
        canMove = true;
        isFollow = true;
    });
}

Ragdoll* CharacterShield::ActiveRagdoll() {
    Ragdoll* body = Character::ActiveRagdoll();
    // The ragdoll's model carries a shield; it keeps it only when this fighter still did (a
    // super-attack kill in one blow).
    if (body && (!shield || shield->isBroken()))
        if (EnemyShield* copy = body->gameObject()->GetComponentInChildren<EnemyShield>(true))
            copy->gameObject()->SetActive(false);
    return body;
}
