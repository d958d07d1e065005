#include "battle/variants/EnemyShield.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

using namespace engine;

void EnemyShield::Awake() {
    if (!collider) collider = gameObject()->GetComponentInChildren<Collider>();
    if (!shieldBody) shieldBody = gameObject()->GetComponent<Rigidbody>();
}

void EnemyShield::OnBroken() {
    if (broken_) return;
    broken_ = true;
    Transform* t = transform();
    t->SetParent(nullptr, true);
    if (Collider* c = collider.get()) c->SetEnabled(true);
    Rigidbody* body = shieldBody.get();
    if (!body) return;
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
    // Centred next to the shield, not at the arena's middle: a shield broken at the edge is pushed
    // too, and from below, so it lifts.
    const Vec3 centre = t->position() + Random::onUnitSphere() + Vec3(0.0f, -1.0f, 0.0f);
    body->AddExplosionForce(kExplosionForce, centre, kExplosionRadius);
    const Vec3 spin = Random::insideUnitSphere();
    // A zero draw has no direction; it spins about the vertical instead of yielding NaN.
    const Vec3 axis = glm::length(spin) > 1e-6f ? glm::normalize(spin) : Vec3(0.0f, 1.0f, 0.0f);
    body->AddTorque(axis * kTorque, ForceMode::Impulse);
}
