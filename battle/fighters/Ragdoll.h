#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Ragdoller;
class Rigidbody;
class Transform;
} // namespace engine

/// The grey body left by a dead fighter. It goes limp on the first push and removes itself once
/// its centre is more than kMaxDistance from the world origin (thrown off the arena).
class Ragdoll : public engine::Behaviour {
public:
    /// World units from the origin.
    static constexpr float kMaxDistance = 30.0f;
    /// Impulse per unit of direction, N·s.
    static constexpr float kForce = 100.0f;
    /// Spin of a corpse killed by damage, rad/s² about the world axes.
    static constexpr engine::Vec3 kTorque{200.0f, 500.0f, 1000.0f};

    /// The centre body (the hips).
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Rigidbody> head;
    engine::Ref<engine::Ragdoller> mmRagdoller;
    bool isInit = false;
    /// Every body under the ragdoller's main body.
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;

    /// The centre body's transform; null without one.
    engine::Transform* CenterBody() const;
    /// Initialises the ragdoller and collects its bodies; safe to call again.
    void Init();
    /// Every material slot of every renderer below becomes BattleSettings' grey.
    void Gray();
    /// Limp, pushed at the centre: a fall off the arena.
    void AddForce(const engine::Vec3& direction);
    /// Limp, pushed at the head and spun, every body a trigger so it flies through everything:
    /// a death by damage.
    void AddForceAll(const engine::Vec3& direction);
    /// Limp, pushed at the head: a death by the pet's bite.
    void AddForceToHead(const engine::Vec3& direction);

protected:
    void Update() override;

private:
    /// Init and ragdoll mode; false (logged) without a ragdoller.
    bool GoLimp();
};
