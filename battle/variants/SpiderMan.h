#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class LineRenderer;
class Transform;
} // namespace engine
class Character;

/// A hero add-on: while a dash heads for something, two web lines run from the hands to it.
class SpiderMan : public engine::Behaviour {
public:
    /// The lines end this high above the target's feet.
    static constexpr engine::Vec3 kTargetLift{0.0f, 1.0f, 0.0f};

    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::LineRenderer> lineRenderer2;
    engine::Ref<engine::Transform> targetHit;
    engine::Ref<Character> character;

    engine::Animator* animator() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnBeginDash(float distance, engine::Transform* struck);
    void OnDashDone();
    void OnWin();
    void Collapse();
};
