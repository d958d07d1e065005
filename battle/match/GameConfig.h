#pragma once
#include "battle/fighters/IMatch.h"
#include "battle/fighters/UpgradeTable.h"
#include "engine/core/Ref.h"
#include "persistence/CharacterData.h"
#include <map>
#include <vector>

namespace engine {
class GameObject;
class Prefab;
} // namespace engine
class Character;
class Indicator;

/// The arena's match manager: knows the hero and the living enemies, takes every death report
/// (InvokeKill) and decides win and loss. One per "Gameplay" scene, reached through Manager.
/// Play() starts the match once the menu has gone: the hero is set up, the level generated, food
/// and the weapon chest placed, the weapon carousel shown; after the 1 s start delay the enemies
/// are released. The pet and the jail hook in where marked in the source. The fighters reach it as
/// IMatch::Current; it opens the screens through MatchScreens.
class GameConfig : public IMatch {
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
    /// The level's locked jail; none without one. Holds the win until it is broken.
    engine::Ref<engine::Behaviour> jail;
    /// The arena is laid out by hand: Play skips level generation.
    bool isCustom = false;
    // Boosters bought before the match; nothing clears them until the scene reloads.
    bool isSuperMan = false;
    bool haveShield = false;
    bool haveSpeedUp = false;
    /// Each food pickup counts twice.
    bool isDoubleFood = false;
    /// The super-attack hero's template (not owned).
    const engine::Prefab* superman = nullptr;
    /// The enemy indicator given to each enemy at the end of the start delay.
    std::map<const Character*, engine::Ref<Indicator>> pairIndicators;
    /// This level's weapon chest; none on levels without one.
    engine::Ref<engine::GameObject> chest;
    /// Loaded on wake (owned by the prefab registry).
    const engine::Prefab* collectableFoodTemplate = nullptr;

    /// Seconds between Play and the enemies' release; the tutorials open after the same delay.
    static constexpr float kStartDelay = 1.0f;
    /// Seconds from the decision to the win panel and to the fail panel.
    static constexpr float kWinPanelDelay = 3.0f;
    static constexpr float kFailPanelDelay = 1.0f;
    /// Half side of the square food and chest points are drawn from, world units.
    static constexpr float kScatterHalfSide = 9.0f;
    /// The chest stands at least this far from the hero's start.
    static constexpr float kChestClearance = 3.0f;
    /// The shown level (CurrentLevelDisplay) whose chest the weapon tutorial explains.
    static constexpr int kWeaponTutorialLevel = 2;

    // OnKill, OnWin, OnLose, OnPlay and InvokeKill come from IMatch (GameConfig::OnWin names them).

    Character* player() const override { return player_.get(); }
    /// The hero; the follow camera frames it when the scene has one.
    void SetPlayer(Character* hero) override;
    /// No duplicate check.
    void AddEnemy(Character* enemy) override;
    const std::vector<engine::Ref<Character>>& Enemies() const override { return allEnemy; }
    bool HasBooster(Booster booster) const override;
    const UpgradeTable* EnemyStats() const override { return enemyStatsTable; }
    int TotalEnemy() const { return static_cast<int>(allEnemy.size()); }
    void OnKilled(Character* enemy);
    void CheckWin();
    void Lose();
    /// The hero's stats from its saved levels: each stat from the upgrade table row at its level.
    UpgradeTable::Data GetData(const CharacterData& levels) const override;

    /// Starts the match: called once per match when the menu (and any booster offer) has gone.
    void Play();
    void InitJail(engine::Behaviour* j) { jail = j; }
    /// The jail was broken.
    void RemoveJail();
    /// Raised when the hero's dash touches the registered cage (the cage listens and breaks).
    static inline engine::Event<> OnCageStruck;
    bool StrikeCage(const engine::GameObject* touched) override;
    /// 12 to 20 food pieces at free points of the arena.
    void GenerateFoods();
    /// A weapon chest on the levels MatchRules::HasChest names.
    void CreateChest();
    /// A point (x, 0, z) in the scatter square where a 0.3-unit sphere dropped from 2 units up
    /// meets nothing on the Default and Player layers. Gives up after kMaxTries draws (logged)
    /// and returns the last point drawn.
    engine::Vec3 GetFreeSpace() const;
    /// A free point at least kChestClearance from the hero's start.
    engine::Vec3 GetChestPosition() const;
    void AssignIndicators();
    void UpdateIndicators();
    // Booster setters, called before Play.
    void SetSuperMan();
    void SetShield();
    void SetSpeedUp() { haveSpeedUp = true; }
    void SetSuperMagnet();
    void SetSuperValue() { isDoubleFood = true; }
    void InitShield();
    void InitSuperMan();
    static constexpr int kMaxTries = 10000;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    /// An enemy's death counts towards the win (ignored once decided); the hero's loses.
    void OnFighterDied(Character* character) override;

private:
    /// Deactivates the enemy's indicator and forgets the pair.
    void ReleaseIndicator(const Character* enemy);
    engine::Ref<Character> player_;
};
