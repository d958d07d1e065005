/*
 * Moves one reusable coin through its phases: it bursts out, lies hovering, may be drawn to the
 * keeper, then flies to the counter and is hidden for reuse. Update runs the step for the current
 * phase_, and t_ is the clock those steps share. Turning into a magnet leaves t_ running, so the
 * hover does not jump. The manager hears of a coin twice, at pickup and at arrival.
 */
#include "island/CollectableCoin.h"

#include "island/CollectableCoinManager.h"
#include "island/IdleCharacter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
/// The magnet's pull: metres per second at first, then its growth per second.
constexpr float kMagnetStart = 3.0f;
constexpr float kMagnetGrowth = 15.0f;
/// The lying coin's hover: metres and cycles per second.
constexpr float kHover = 0.06f;
constexpr float kHoverRate = 1.2f;
/// The model's height above the coin's point.
constexpr float kModelLift = 0.1f;

// Height is left out, so the pickup and magnet radii act as upright cylinders around the keeper.
float FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

void CastShadow(MeshRenderer* r, bool on) {
    if (r) r->SetShadowCastingMode(on ? ShadowCastingMode::On : ShadowCastingMode::Off);
}
} // namespace

// Reset leaves the coin inactive and nothing here activates it; that is up to the caller.
void CollectableCoin::Explosion(const Vec3& position) {
    start_ = position;
    transform()->SetPosition(position);
    // One draw per line: the seeded run replays only if the order is fixed.
    const float spin = Random::Range(120.0f, 360.0f);
    const Vec3 u = Random::onUnitSphere();
    const float wait = Random::Range(2.5f, 3.5f);
    spinTo_ = spin;
    // Only the horizontal part of the unit vector is used, so the throw length varies: u = (0.6,
    // 0.8, 0) lands at 0.6 * kBurstReach, and a vertical one lands where it started.
    targetPosition = position + Vec3(kBurstReach * u.x, 0.0f, kBurstReach * u.z);
    wait_ = wait;
    yaw_ = 0.0f;
    t_ = 0.0f;
    phase_ = Phase::Burst;
}

void CollectableCoin::FlyToCounter() {
    if (!onGround()) return;
    phase_ = Phase::Fly;
    t_ = 0.0f;
    CollectableCoinManager* manager = CollectableCoinManager::instance.get();
    // Reported before the target is looked up, so a pickup is matched by an arrival even when
    // there is nowhere to fly.
    if (manager) manager->OnCoinPicked();
    Transform* to = manager ? manager->AimTarget() : nullptr;
    if (!to) { // nowhere to fly: counted at once
        if (manager) manager->OnCoinArrived();
        Reset();
        return;
    }
    CastShadow(renderer.get(), false);
    // Joins the target's parent before the local positions are read, which puts both ends of the
    // flight in one space. The end point is sampled once, so a target moving within its parent is
    // not followed.
    transform()->SetParent(to->parent(), true);
    flyFrom_ = transform()->localPosition();
    flyTo_ = to->localPosition();
}

void CollectableCoin::Update() {
    const float dt = Time::deltaTime();
    switch (phase_) {
    case Phase::Idle: return;
    case Phase::Burst: Burst(dt); break;
    case Phase::Wait:
    case Phase::Magnet: Lie(dt); break;
    case Phase::Fly: Fly(dt); break;
    }
}

void CollectableCoin::Burst(float dt) {
    t_ += dt;
    const float u = std::min(t_ / kBurstSeconds, 1.0f);
    // The bounce curve runs from 0 to 1, so its complement starts the coin at kBurstHeight and
    // bounces it down to exactly 0 at the end.
    const float y = kBurstHeight * (1.0f - Easing::Evaluate(Ease::OutBounce, u));
    const float s = Easing::Evaluate(Ease::OutSine, u);
    transform()->SetPosition(Vec3(start_.x + (targetPosition.x - start_.x) * s, start_.y + y,
                                  start_.z + (targetPosition.z - start_.z) * s));
    // The eased spin reaches spinTo_ at kSpinSeconds; from there the yaw continues at the steady
    // idle rate.
    if (t_ < kSpinSeconds) yaw_ = spinTo_ * Easing::Evaluate(Ease::OutQuad, t_ / kSpinSeconds);
    else yaw_ += kIdleSpin * dt;
    if (model) model->SetLocalRotation(Quaternion::Euler(0.0f, yaw_, 0.0f));
    if (u >= 1.0f) { // landed: the keeper may pick it up now
        phase_ = Phase::Wait;
        t_ = 0.0f;
    }
}

void CollectableCoin::Lie(float dt) {
    t_ += dt;
    yaw_ = std::fmod(yaw_ + kIdleSpin * dt, 360.0f);
    if (model) {
        model->SetLocalRotation(Quaternion::Euler(0.0f, yaw_, 0.0f));
        // 6.2831853 turns cycles into radians. The sine is 0 at landing, so the model starts at
        // 0.1 and first peaks at 0.16 after about 0.21 s.
        model->SetLocalPosition(Vec3(0.0f, kModelLift + kHover * std::sin(t_ * kHoverRate * 6.2831853f), 0.0f));
    }
    // Runs down in the magnet phase too, so a coin that never catches the keeper still leaves.
    wait_ -= dt;
    const CollectableCoinManager* manager = CollectableCoinManager::instance.get();
    const IdleCharacter* keeper = IdleCharacter::instance.get();
    if (manager && keeper) {
        const Vec3 at = transform()->position();
        const Vec3 k = keeper->transform()->position();
        const float d = FlatDistance(at, k);
        if (d <= manager->pickupRadius) {
            FlyToCounter();
            return;
        }
        // Once caught, the pull lasts until pickup or timeout, even if the keeper walks back out
        // of the radius.
        if (phase_ == Phase::Wait && d <= manager->magnetRadius) {
            phase_ = Phase::Magnet;
            magnetSpeed_ = kMagnetStart;
        }
        if (phase_ == Phase::Magnet) {
            // Speed builds up by 15 per second from 3, so after 0.2 s of pull it is about 6 metres
            // per second.
            magnetSpeed_ += kMagnetGrowth * dt;
            // Capped at d so the coin cannot overshoot the keeper. The pickup check has already
            // returned for d up to pickupRadius, so with a radius of 0 or more the division below
            // never meets zero.
            const float step = std::min(magnetSpeed_ * dt, d);
            transform()->SetPosition(at + Vec3((k.x - at.x) / d * step, 0.0f, (k.z - at.z) / d * step));
        }
    }
    // Outside the manager and keeper check, so the wait also ends when either is absent.
    if (wait_ <= 0.0f) FlyToCounter(); // nobody came: it goes by itself
}

void CollectableCoin::Fly(float dt) {
    t_ += dt;
    const float u = std::min(t_ / kFlySeconds, 1.0f);
    transform()->SetLocalPosition(flyFrom_ + (flyTo_ - flyFrom_) * u);
    transform()->SetLocalScale(Vec3(1.0f + (kFlyScale - 1.0f) * u));
    yaw_ = std::fmod(yaw_ + kIdleSpin * 2.0f * dt, 360.0f);
    if (model) model->SetLocalRotation(Quaternion::Euler(0.0f, yaw_, 0.0f));
    if (u < 1.0f) return;
    if (CollectableCoinManager* manager = CollectableCoinManager::instance.get()) manager->OnCoinArrived();
    Reset();
}

// Undoes what the flight changed: the parent, the scale, the model's pose and the shadow. The coin
// is deactivated first, so these jumps are not seen. Without a manager it stays under its current
// parent.
void CollectableCoin::Reset() {
    phase_ = Phase::Idle;
    t_ = 0.0f;
    gameObject()->SetActive(false);
    if (CollectableCoinManager* manager = CollectableCoinManager::instance.get())
        transform()->SetParent(manager->transform(), false);
    transform()->SetLocalScale(Vec3(1.0f));
    if (model) {
        model->SetLocalRotation(QuatIdentity);
        model->SetLocalPosition(Vec3(0.0f, kModelLift, 0.0f));
    }
    CastShadow(renderer.get(), true);
}
