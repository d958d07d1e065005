#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "foundation/Node.h"

namespace engine {
class Animator;
struct AnimationEvent;
} // namespace engine

/// Relays the striking moment of a model's attack clip to code: the clip's "OnAttack" event, raised
/// by the animator on the same object, becomes Attack.
class EnemyAttackListener : public Nimbrel::Node {
public:
    static constexpr const char* kEventName = "OnAttack";

    engine::Event<> Attack;

    void OnAttack() { Attack.Invoke(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAnimationEvent(const engine::AnimationEvent& e);
    engine::Ref<engine::Animator> animator_;
};
