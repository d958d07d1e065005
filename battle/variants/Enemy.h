#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Rigidbody;
class Transform;
} // namespace engine

/// A minimal chaser: walks its forward at `speed`, turning towards its target while farther than
/// kFar and away from it while nearer than kNear, so it keeps 2 to 3 units off.
class Enemy : public engine::Behaviour {
public:
    static constexpr float kNear = 2.0f;
    static constexpr float kFar = 3.0f;
    /// Turn factor per second of physics time.
    static constexpr float kTurnRate = 10.0f;

    engine::Ref<engine::Transform> target;
    /// World units per second.
    float speed = 2.0f;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Animator> animator;
    bool isFollow = false;

    void Move(const engine::Vec3& dir);

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void SetRun(bool run);
};
