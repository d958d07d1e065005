#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Prefab;
class Transform;
} // namespace engine

class HealthyBar;

/// Hands out health bars: a copy of the hero's, a plain enemy's or a shield enemy's template,
/// parented to the fighter. Templates left unset are taken from their registered prefab paths.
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
    void OnDestroy() override;

private:
    static HealthyBar* Spawn(const engine::Prefab* bar, const engine::Vec3& offset, engine::Transform* parent);
};
