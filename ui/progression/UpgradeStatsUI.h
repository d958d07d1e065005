#pragma once
#include "battle/fighters/UpgradeTable.h"
#include "persistence/CharacterData.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Animator;
class ParticleSystem;
} // namespace engine
class StatsButton;

/// The stats popup's upgrade row: five StatsButtons, each buying its stat's next table row with
/// coins, or with a rewarded video ("upgrade_stats") when the wallet is short at the press.
class UpgradeStatsUI : public engine::Behaviour {
public:
    static constexpr const char* kPlacement = "upgrade_stats";

    /// The hero's stat table; "Tables/Hero" when unset at start.
    const UpgradeTable* upgradeTable = nullptr;
    std::vector<engine::Ref<StatsButton>> buttons;
    /// The hero's animator; found on the match's hero at the first level-up when unset.
    engine::Ref<engine::Animator> character;
    engine::Ref<engine::ParticleSystem> powerUpEffect;

    /// Collects the StatsButton children into `buttons`.
    void Init();
    /// The press handler of every stat button.
    void Upgrade(StatsType type, StatsButton* button);
    /// Adds `amount` levels to one stat, never past the table's last row; saves and returns the record.
    CharacterData Upgrade(StatsType type, int amount);
    void UpdatePrice(StatsButton* button, const CharacterData& data);
    void UpdatePriceAll();
    static int GetCurrentLevel(StatsType type, const CharacterData& data);
    /// False (price 0) when `level` is past the table's rows.
    bool GetNextPrice(int level, StatsType type, int& price) const;
    /// Levels of the table (0 without one).
    int Rows() const;

protected:
    void Start() override;

private:
    static int& LevelOf(StatsType type, CharacterData& data);
    void LevelUp(StatsType type, StatsButton* button);
};
