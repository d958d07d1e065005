#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

#include <vector>

/// The scene's effect templates. Fighters copy hit, finishHit, smoke and dashEffect when they
/// start; the match uses groundCracker and speedUpTrail; water uses `water`.
class VfxController : public engine::Behaviour {
public:
    /// The scene's controller, set when it wakes, cleared when it goes.
    static inline VfxController* Manager = nullptr;

    // Templates (registered prefabs, not owned); null when the scene has none.
    const engine::Prefab* hit = nullptr;
    const engine::Prefab* finishHit = nullptr;
    const engine::Prefab* smoke = nullptr;
    const engine::Prefab* water = nullptr;
    const engine::Prefab* dashEffect = nullptr;
    const engine::Prefab* groundCracker = nullptr;
    const engine::Prefab* speedUpTrail = nullptr;
    const engine::Prefab* fireBallHit = nullptr;

    /// Fireball-hit copies made so far (they die with the scene).
    std::vector<engine::Ref<engine::GameObject>> fireBalls;

    /// The first inactive pooled fireball hit, else a new copy of `fireBallHit` added to the pool.
    /// The caller places and activates it. Null without a template.
    engine::GameObject* GetFireBallHit();

protected:
    void Awake() override;
    void OnDestroy() override;
};
