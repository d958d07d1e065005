#include "battle/GameConfig.h"

#include "battle/BattleSettings.h"
#include "battle/CameraFollow.h"
#include "battle/Character.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "progression/OutfitManager.h"

#include <algorithm>

using engine::Log;
using OutfitManager = Nimbrel::Application::Manager::OutfitManager;

namespace {
/// Outfit progress bar points for a won and for a lost match.
constexpr float kWinProgress = 25.0f;
constexpr float kLoseProgress = 15.0f;
} // namespace

void GameConfig::Awake() {
    Manager = this;
    BattleSettings::healthPercent = healthPercent;
    if (!upgradeTable) upgradeTable = engine::Resources::Load<UpgradeTable>(kHeroTablePath);
    if (!enemyStatsTable) enemyStatsTable = engine::Resources::Load<UpgradeTable>(kEnemyTablePath);
    if (!upgradeTable) Log::Warning("GameConfig: no hero table at {}", kHeroTablePath);
    if (!enemyStatsTable) Log::Warning("GameConfig: no enemy table at {}", kEnemyTablePath);
}

void GameConfig::OnDestroy() {
    if (Manager.get() == this) Manager = nullptr;
}

void GameConfig::SetPlayer(Character* hero) {
    player_ = hero;
    if (hero && CameraFollow::Manager) CameraFollow::Manager->Init(hero->transform());
}

void GameConfig::AddEnemy(Character* enemy) {
    if (!enemy) {
        Log::Warning("GameConfig::AddEnemy: null enemy");
        return;
    }
    allEnemy.emplace_back(enemy);
}

void GameConfig::InvokeKill(Character* character) {
    GameConfig* manager = Manager.get();
    if (!manager || !character) return;
    if (character->isEnemy) {
        if (manager->checkWin) return;
        manager->OnKilled(character);
        OnKill.Invoke(character);
    } else {
        manager->Lose();
        OnLose.Invoke();
    }
}

void GameConfig::OnKilled(Character* enemy) {
    auto it = std::find_if(allEnemy.begin(), allEnemy.end(),
                           [enemy](const engine::Ref<Character>& e) { return e.get() == enemy; });
    // Hook: the enemy's edge indicator is released here once indicators are wired to the match.
    if (it != allEnemy.end()) allEnemy.erase(it);
    CheckWin();
}

void GameConfig::CheckWin() {
    // Hook: a registered jail also holds the win once jails exist.
    if (TotalEnemy() > 0) return;
    isPlaying = false;
    // Hook: IndicatorManager::ResetIndicator() once indicators are wired to the match.
    checkWin = true;
    OnWin.Invoke();
    OutfitManager::SetCurrentProgress(OutfitManager::currentProgress() + kWinProgress);
    // Hook: after 3 s the win panel opens, and the weapon popup hides, once the UI manager exists.
}

void GameConfig::Lose() {
    isPlaying = false;
    // Hook: IndicatorManager::ResetIndicator() once indicators are wired to the match.
    StopAllCoroutines();
    checkWin = true;
    OutfitManager::SetCurrentProgress(OutfitManager::currentProgress() + kLoseProgress);
    // Hook: after 1 s the fail panel opens, and the weapon popup hides, once the UI manager exists.
    engine::Prefs::SetInt("is_play_again", 1);
}

UpgradeTable::Data GameConfig::GetData(const CharacterData& levels) const {
    UpgradeTable::Data d;
    if (!upgradeTable || upgradeTable->Length() == 0) {
        Log::Error("GameConfig::GetData: no hero table");
        return d;
    }
    const UpgradeTable& t = *upgradeTable;
    d.Attack = t[levels.attack].Attack;
    d.Charge = t[levels.charge].Charge;
    d.Health = t[levels.health].Health;
    d.Speed = t[levels.speed].Speed;
    d.MaxStrength = t[levels.bounce].MaxStrength;
    d.MinStrength = t[levels.bounce].MinStrength;
    return d;
}
