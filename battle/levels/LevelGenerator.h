#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Prefab;
}
class Character;
class LevelData;
class UpgradeTable;

/// Fills the arena at the start of a match from the current level's row: decoration, the jail and
/// the enemies, each given its kind's stats for the level. One per "Gameplay" scene.
class LevelGenerator : public engine::Behaviour {
public:
    static inline engine::Ref<LevelGenerator> Manager;
    static constexpr const char* kJailPath = "Prefabs/Jail";

    // Templates (registered prefabs, not owned); a kind without one is skipped with a warning.
    const engine::Prefab* enemy = nullptr;
    const engine::Prefab* enemyBomb = nullptr;
    const engine::Prefab* enemyShield = nullptr;
    const engine::Prefab* enemyMage = nullptr;
    const engine::Prefab* boss = nullptr;
    // Stat tables (owned by Resources' cache); loaded on wake from "Tables/..." when unset.
    const UpgradeTable* enemyTable = nullptr;
    const UpgradeTable* enemyBombTable = nullptr;
    const UpgradeTable* enemyShieldTable = nullptr;
    const UpgradeTable* enemyMageTable = nullptr;
    const UpgradeTable* bossTable = nullptr;
    /// Decoration templates.
    std::vector<const engine::Prefab*> environment;
    /// The level table ("Level Data" when unset).
    const LevelData* data = nullptr;
    /// Every fighter spawned by the last Generator(), in spawn order.
    std::vector<engine::Ref<Character>> totalEnemy;

    /// Decoration (3 to 5 pieces), the jail when the row has one, then the row's enemies.
    void Generator();
    /// The previous row (wrapping) had a jailed animal; false on the first level.
    bool CheckPrevLevelHasPet() const;

protected:
    /// Wraps the saved level index to 0 past the last row.
    void Awake() override;
    void OnDestroy() override;

private:
    void Spawn(const engine::Prefab* prefab, const UpgradeTable* table, int count, bool fixedPoints);
};
