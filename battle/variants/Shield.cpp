/*
 * Flies a thrown shield out and back to the hand, and strikes what it touches on the way. Init
 * resets the throw and Shoot starts the outward tweens; StartBack follows on arrival or on the
 * first contact that counts, and Land returns the object to its pool. The flag isBack separates
 * the two legs, and the attacked list spans both, so nothing is struck twice in one throw.
 */
#include "battle/variants/Shield.h"

#include "battle/camera/CameraFollow.h"
#include "battle/fighters/Character.h"
#include "battle/fighters/FighterFx.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/kit/ObjectPool.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweening.h"
#include "foundation/VfxController.h"

#include <algorithm>
#include <glm/geometric.hpp>

using namespace engine;

namespace {
/// The struck body's push: horizontal and vertical impulse per unit of direction.
constexpr float kPushSide = 100.0f;
constexpr float kPushUp = 50.0f;
constexpr float kHitEffectSeconds = 3.0f;
} // namespace

void Shield::Init(float size, const Vec3& dir, Transform* hand, float value) {
    if (!isInit) {
        isInit = true;
        if (!rb) rb = gameObject()->GetComponent<Rigidbody>();
    }
    shootPos = hand;
    damage = value;
    const Vec3 flat(dir.x, 0.0f, dir.z);
    // A direction without a horizontal part falls back to world forward, so the flight always has
    // a heading.
    direction = glm::length(flat) > 0.0f ? glm::normalize(flat) : Vec3(0.0f, 0.0f, 1.0f);
    isBack = false;
    landed_ = false;
    attacked.clear();
    Shoot(size);
}

void Shield::Shoot(float size) {
    // The object at the hand is hidden while the shield flies, and Land shows it again.
    if (shootPos) shootPos->gameObject()->SetActive(false);
    Transform* t = transform();
    // The outward flight is tagged with the object: a contact stops exactly these two tweens.
    DORotate(t, kSpin, kFlightSeconds).SetTarget(gameObject());
    DOMove(t, t->position() + direction * size, kFlightSeconds)
        .SetTarget(gameObject())
        .OnComplete([this] { StartBack(); });
}

void Shield::StartBack() {
    isBack = true;
    // Tagged with the component, not the object, so no contact on the way back can stop it.
    Tweens::Virtual::Float(0.0f, 1.0f, kReturnSeconds, [this](float t) { Back(t); })
        .SetEase(Ease::Linear)
        .SetTarget(this)
        .SetLink(this)
        .OnComplete([this] { Land(); });
}

void Shield::Back(float t) {
    if (!shootPos) return;
    Transform* self = transform();
    const float k = std::clamp(t, 0.0f, 1.0f);
    // Each call closes a share of the gap that is left, not of the whole way: k = 0.5 halves it,
    // and k = 1 lands exactly on the hand. Reading the hand's position anew lets the shield follow
    // a moving thrower.
    self->SetPosition(self->position() + k * (shootPos->position() - self->position()));
    self->SetRotation(glm::slerp(self->rotation(), shootPos->rotation(), k));
}

void Shield::Land() {
    if (landed_) return;
    landed_ = true;
    if (shootPos) shootPos->gameObject()->SetActive(true);
    attacked.clear();
    ObjectPool::Despawn(gameObject());
}

void Shield::ApplyForce(Rigidbody* body) const {
    if (!body) return;
    Vec3 n = body->position() - transform()->position();
    n = glm::length(n) > 0.0f ? glm::normalize(n) : Vec3(0.0f);
    // The upward part is constant, while the sideways part shrinks for bodies higher or lower than
    // the shield: n = (0.6, 0.8, 0) gives (60, 50, 0). A body at the same point is pushed straight
    // up.
    const Vec3 push(kPushSide * n.x, kPushUp, kPushSide * n.z);
    body->AddForce(push, ForceMode::Impulse);
    body->AddTorque(push, ForceMode::Impulse);
}

void Shield::OnTriggerEnter(Collider* other) {
    if (!other || landed_) return;
    Transform* struck = other->transform();
    if (std::any_of(attacked.begin(), attacked.end(), [struck](const Ref<Transform>& a) { return a.get() == struck; }))
        return;
    Rigidbody* body = other->attachedRigidbody();
    // Triggers and colliders without a rigidbody neither take a blow nor turn the shield back.
    if (!body || other->isTrigger()) return;
    // Recorded before the thrower is sorted out, so further contacts with it end at the list
    // check.
    attacked.emplace_back(struck);
    if (Character* fighter = other->gameObject()->GetComponent<Character>()) {
        if (!fighter->isEnemy) return; // the thrower (and any hero) is passed through
        FighterFx::SetHitStop(kHitStop);
        if (CameraFollow::Manager) CameraFollow::Manager->Shake(1.0f);
        // Knocked along the flight: away from the thrower going out, towards it coming back.
        fighter->Hit(direction * (isBack ? -1.0f : 1.0f), damage, true);
    } else {
        ApplyForce(body);
    }
    if (const VfxController* vfx = VfxController::Manager; vfx && vfx->hit)
        if (GameObject* fx = ObjectPool::Spawn(vfx->hit, transform()->position(), QuatIdentity))
            ObjectPool::Despawn(fx, kHitEffectSeconds);
    // The outward move must stop before the return begins, or both would set the position. On the
    // way back the running tween has another tag and goes on, and the check below keeps a second
    // return from starting.
    Tweens::Kill(gameObject());
    if (!isBack) StartBack();
}
