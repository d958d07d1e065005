#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class MeshRenderer;
} // namespace engine
class Character;

/// The bubble of the shield booster: follows the hero, fades in, and when an enemy's dash meets
/// it (its collider is tagged "Shield") ripples on the side it was struck. Its collider is off
/// while the hero itself dashes, so the hero's own dash never strikes it. Any booster or add-on
/// that guards a fighter with a bubble uses this template ("Prefabs/shield v2").
class ShieldProtected : public engine::Behaviour {
public:
    static constexpr const char* kTag = "Shield";
    static constexpr const char* kPrefabPath = "Prefabs/shield v2";
    static constexpr float kFadeDelay = 0.5f;
    static constexpr float kFadeSeconds = 1.0f;
    /// The bubble sits this far below the hero's root.
    static constexpr float kDrop = 0.3f;
    static constexpr float kRippleAlpha = 0.5f;

    /// Ripple time, seconds.
    float duration = 0.25f;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<Character> character;

    /// Guards `hero`: follows it, off during its dashes.
    void Init(Character* hero);
    /// The ripple where an enemy struck, `pos` in world space.
    void SetTrigger(const engine::Vec3& pos);
    void EnableShield(bool enable);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnBeginDash(float distance, engine::Transform* struck);
    void OnDashDone();
    void Follow();
    float opacity_ = 1.0f;
};
