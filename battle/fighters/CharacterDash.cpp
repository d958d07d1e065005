#include "battle/fighters/Character.h"

#include "battle/camera/CameraFollow.h"
#include "battle/fighters/FighterFx.h"
#include "battle/fighters/IMatch.h"
#include "foundation/AimAssist.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/kit/ObjectPool.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweening.h"

#include <cmath>
#include "engine/ui/Joystick.h"
#include "foundation/MonoEx.h"

// Charging and the dash: power grows while the stick is held (the enemy's wind-up charges too),
// the release dashes `power` world units forward and slides on.

using namespace engine;

namespace {
/// Radius of the forward sweep made at a dash or shot release, world units.
constexpr float kSweepRadius = 0.5f;
/// The assist also reaches an enemy the slide would carry the hero into, metres past the dash.
constexpr float kAssistExtraReach = 1.5f;
} // namespace

void Character::AssistAim(float reach) {
    if (!StickHeldByKeys() || !AimAssist::IsOn()) return;
    IMatch* match = IMatch::Current.get();
    if (!match) return;
    Transform* t = transform();
    Vec3 forward = t->forward();
    forward.y = 0.0f;
    if (glm::dot(forward, forward) < 1e-8f) return;
    forward = glm::normalize(forward);
    const float minCos = std::cos(glm::radians(AimAssist::kConeDegrees));
    Vec3 best(0.0f);
    float bestCos = minCos;
    for (const Ref<Character>& ref : match->Enemies()) {
        const Character* e = ref.get();
        if (!e || e->IsDead()) continue;
        Vec3 to = e->transform()->position() - t->position();
        to.y = 0.0f;
        const float dist = glm::length(to);
        if (dist < 1e-3f || dist > reach) continue;
        const float c = glm::dot(forward, to / dist);
        if (c >= bestCos) bestCos = c, best = to / dist;
    }
    if (best != Vec3(0.0f)) t->SetRotation(Quaternion::LookRotation(best));
}

Vec2 Character::ReadStick() const {
    if (!joystick) return Vec2(0.0f);
    return Vec2(joystick->Horizontal(), joystick->Vertical());
}

bool Character::StickHeldByKeys() const { return joystick && joystick->lastHeldByKeys(); }

void Character::KeepRegistering() {
    if (isEnemy && !ready_) RegisterEnemy();
}

void Character::Update() {
    KeepRegistering();
    if (!canMove) return;
    if (!isEnemy) HeroControl();
    else if (canAttack && !isShot) EnemyWindUp();
}

void Character::HeroControl() {
    // With a weapon in hand the stick only charges the attack zone; the swing comes from the
    // joystick's pointer-up (OnPointerUp), so an idle stick does nothing here.
    const Vec2 stick = ReadStick();
    if (currentWeaponData) {
        if (stick.x != 0.0f || stick.y != 0.0f) {
            direction = Vec3(stick.x, 0.0f, stick.y);
            FighterFx::SetBool(animator.get(), "Run", true);
            AddPowerWeapon();
        }
        return;
    }
    if (stick.x != 0.0f || stick.y != 0.0f) {
        direction = Vec3(stick.x, 0.0f, stick.y);
        FighterFx::SetBool(animator.get(), "Run", true);
        AddPower();
    } else {
        ReleasePower();
        FighterFx::SetBool(animator.get(), "Run", false);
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
    if (!isEnemy && CameraFollow::Manager) {
        CameraFollow::Manager->Zoom(power / MaxPower);
        if (glm::dot(direction, direction) > 0.0f)
            CameraFollow::Manager->Lead(glm::normalize(direction) * (power * transform()->localScale().z *
                                                                     CameraFollow::kLeadShare));
    }
}

void Character::ResetPower() {
    power = 0.0f;
    UpdateArrow(0.0f);
    if (!isEnemy) UpdateWeaponAttackZone(0.0f, MaxPower);
}

void Character::ReleasePower() {
    if (arrow) arrow->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    if (power < MinPower) direction = Vec3(0.0f);
    else if (isShot) Shot();
    else Dash();
    power = 0.0f;
    UpdateArrow(0.0f);
}

void Character::Dash() {
    Transform* t = transform();
    FighterFx::PlaySound(&Ostra::Common::SoundTable::dash);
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
    FighterFx::Trigger(animator.get(), "Fly");
    FighterFx::SetBool(animator.get(), "StopFly", false);

    const float d = power * t->localScale().z;
    if (!isEnemy) AssistAim(d + kAssistExtraReach);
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

void Character::Shot() {
    Transform* t = transform();
    isAttack = true;
    canMove = false;
    const float d = power * t->localScale().z;
    const Vec3 forward = glm::normalize(t->forward());
    RaycastHit hit;
    Transform* struck = nullptr;
    if (Physics::SphereCast(t->position() + forward, kSweepRadius, forward, hit, d, Physics::kAllLayers)) {
        struck = hit.transform;
        if (Slow::Manager) Slow::Manager->SlowDown(beginDash);
    }
    onBeginDash.Invoke(d, struck);
    FighterFx::Trigger(animator.get(), "Fly");
    FighterFx::SetBool(animator.get(), "StopFly", false);
    MonoEx::WaitForSec(this, kShotSeconds, [this] {
        isAttack = false;
        canMove = true;
        FighterFx::SetBool(animator.get(), "StopFly", true);
        onDashDone.Invoke();
    });
    if (!isEnemy && CameraFollow::Manager) CameraFollow::Manager->DoZoomToDefault(kShotSeconds);
}

void Character::DashDone() {
    // A swing's contacts come here too; the swing ends on its own timer. (Only the swing: a dash
    // under way when a weapon is chosen still ends, or the hero would stay frozen.)
    if (swinging_) return;
    EndDash();
    FighterFx::SetBool(animator.get(), "StopFly", true);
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
