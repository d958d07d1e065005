#pragma once
#include "engine/core/Ref.h"
#include "foundation/Entity.h"

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

/// The shield a shield bearer carries: a kinematic body and a collider left off while carried.
/// Broken, it leaves the bearer and tumbles away as a loose physics body.
class EnemyShield : public Nimbrel::Scripts::Application::Entity {
public:
    /// Strength of the break's push and of its spin, and the push's reach in world units.
    static constexpr float kExplosionForce = 5000.0f;
    static constexpr float kExplosionRadius = 3.0f;
    static constexpr float kTorque = 10000.0f;

    /// The first collider among its children, taken on wake.
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Rigidbody> shieldBody;

    /// Detaches to the scene root (keeping its world pose), turns physical and is blown off: a
    /// push centred at a random point of the unit sphere round a point a unit below the shield
    /// (so it flies wherever it breaks, never from the arena's middle) and a spin.
    void OnBroken();
    bool isBroken() const { return broken_; }

protected:
    void Awake() override;

private:
    bool broken_ = false;
};
