#pragma once
#include "battle/UpgradeTable.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "persistence/CharacterData.h"
#include <vector>

class Character;

/// The arena's match manager: knows the hero and the living enemies, takes every death report
/// (InvokeKill) and decides win and loss. One per "Gameplay" scene, reached through Manager.
/// Indicators, result panels and the weapon popup hook in where marked in the source.
class GameConfig : public engine::Behaviour {
public:
    static inline engine::Ref<GameConfig> Manager;
    static constexpr const char* kHeroTablePath = "Tables/Hero";
    static constexpr const char* kEnemyTablePath = "Tables/Enemy";

    /// Shown health and damage = internal value times this; copied into BattleSettings on wake.
    float healthPercent = 10.0f;
    /// Stat tables (owned by Resources' cache); loaded on wake when the scene left them unset.
    const UpgradeTable* upgradeTable = nullptr;
    const UpgradeTable* enemyStatsTable = nullptr;
    /// Set once the match is decided; later enemy deaths are ignored.
    bool checkWin = false;
    bool isPlaying = false;
    /// Living registered enemies, registration order.
    std::vector<engine::Ref<Character>> allEnemy;
    // Boosters bought before the match.
    bool isSuperMan = false;
    bool haveShield = false;
    bool haveSpeedUp = false;
    bool isDoubleFood = false;

    /// Process-wide: subscribers unsubscribe when they go.
    static inline engine::Event<Character*> OnKill;
    static inline engine::Event<> OnWin;
    static inline engine::Event<> OnLose;
    static inline engine::Event<> OnPlay;

    Character* player() const { return player_.get(); }
    /// The hero; the follow camera frames it when the scene has one.
    void SetPlayer(Character* hero);
    /// No duplicate check.
    void AddEnemy(Character* enemy);
    int TotalEnemy() const { return static_cast<int>(allEnemy.size()); }
    /// The one death report, on Manager; nothing without one.
    static void InvokeKill(Character* character);
    void OnKilled(Character* enemy);
    void CheckWin();
    void Lose();
    /// The hero's stats from its saved levels: each stat from the upgrade table row at its level.
    UpgradeTable::Data GetData(const CharacterData& levels) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<Character> player_;
};
