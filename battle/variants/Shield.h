#pragma once
#include "engine/core/Ref.h"
#include "foundation/Entity.h"

#include <vector>

namespace engine {
class Collider;
class Rigidbody;
class Transform;
} // namespace engine

/// A thrown boomerang shield (pooled). It spins out along `direction` for 0.5 s, then flies back
/// to the hand over 0.5 s, closing in on the moving hand so it lands exactly on it. The first body
/// it meets turns it back; it strikes each enemy and body at most once per throw, the thrower and
/// other heroes never. A contact only ends the outward flight: once returning it always reaches
/// the hand, shows the held shield again and goes back to the pool.
class Shield : public Nimbrel::Scripts::Application::Entity {
public:
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr float kReturnSeconds = 0.5f;
    /// The spin of the outward flight, Euler degrees.
    static constexpr engine::Vec3 kSpin{91.46201f, -202.487f, -412.259f};
    static constexpr float kHitStop = 0.01f;

    std::vector<engine::Ref<engine::Transform>> attacked;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Transform> shootPos;
    bool isInit = false;
    float damage = 0.0f;
    bool isBack = false;
    engine::Vec3 direction{0.0f, 0.0f, 1.0f};

    /// Starts a throw: `size` units along `dir`, back to `hand`, striking for `value`.
    void Init(float size, const engine::Vec3& dir, engine::Transform* hand, float value);
    /// The outward flight.
    void Shoot(float size);
    /// One step of the return: `t` (0..1) of the way from where it is to the hand.
    void Back(float t);
    /// Pushes a struck body away from the shield.
    void ApplyForce(engine::Rigidbody* body) const;

protected:
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void StartBack();
    void Land();
    bool landed_ = true;
};
