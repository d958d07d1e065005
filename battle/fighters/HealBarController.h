#pragma once
#include "battle/fighters/BarSpacing.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Prefab;
class Transform;
} // namespace engine

class HealthyBar;

/// Hands out health bars: a copy of the hero's, a plain enemy's or a shield enemy's template,
/// parented to the fighter. Templates left unset are taken from their registered prefab paths.
/// After the fighters moved, it lifts the bars of fighters standing close apart (BarSpacing).
class HealBarController : public engine::Behaviour {
public:
    static inline engine::Ref<HealBarController> Manager;

    static constexpr const char* kPlayerBarPath = "Prefabs/Player Health Bar";
    static constexpr const char* kEnemyBarPath = "Prefabs/Enemy Health Bar";
    static constexpr const char* kEnemyShieldBarPath = "Prefabs/Enemy Shield Health Bar";
    /// Where fighters put their bar, local units above their root.
    static constexpr engine::Vec3 kDefaultOffset{0.0f, 3.0f, 0.0f};

    /// Templates whose root carries a HealthyBar (not owned).
    const engine::Prefab* playerBar = nullptr;
    const engine::Prefab* enemyBar = nullptr;
    const engine::Prefab* enemyShieldBar = nullptr;

    /// A new bar under `parent` at local position `offset`; null (logged) without a template.
    HealthyBar* GetBar(bool isEnemy, const engine::Vec3& offset, engine::Transform* parent);
    HealthyBar* GetBarEnemyShield(const engine::Vec3& offset, engine::Transform* parent);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    HealthyBar* Spawn(const engine::Prefab* bar, const engine::Vec3& offset, engine::Transform* parent);

    /// Every bar handed out and not yet destroyed, in the order they were made.
    std::vector<engine::Ref<HealthyBar>> bars_;
    /// This frame's shown bars and the spacing's scratch (kept: no allocation once grown).
    std::vector<HealthyBar*> shown_;
    std::vector<BarSpacing::Bar> rects_;
    std::vector<float> perUp_;
    BarSpacing spacing_;
};
