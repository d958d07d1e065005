#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Prefab;
class Transform;
} // namespace engine
class Character;

/// A hero add-on: whenever its fighter's dash or shot starts at something, a boomerang shield
/// leaves the hand 0.1 s later, flies the dash's distance, strikes enemies and comes back.
class Captain : public engine::Behaviour {
public:
    static constexpr float kThrowDelay = 0.1f;

    /// The thrown shield's template (a pooled Shield; not owned).
    const engine::Prefab* shield = nullptr;
    /// The shield held in the hand, hidden while the thrown copy flies.
    engine::Ref<engine::Transform> shootPos;
    engine::Ref<Character> character;

    /// Throws a shield `size` units ahead, after kThrowDelay.
    void Shoot(float size);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnBeginDash(float distance, engine::Transform* struck);
    void Throw(float size);
};
