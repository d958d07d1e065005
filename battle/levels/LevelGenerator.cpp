/*
 * Builds a match's arena from the saved level index. Awake fills in the tables that were left
 * unset and brings the index back into range; Generator then places decoration, the jail and each
 * kind of enemy through Spawn. Every position comes from the MapController, which must exist
 * before Generator runs. The fighters made are kept in totalEnemy until the next Generator call.
 */
#include "battle/levels/LevelGenerator.h"

#include "battle/fighters/Character.h"
#include "battle/levels/LevelData.h"
#include "battle/levels/MapController.h"
#include "battle/fighters/UpgradeTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "persistence/DataController.h"

using engine::Log;

namespace {
constexpr int kMinDecor = 3;
constexpr int kMaxDecor = 5;
/// Jails stand a little in from the spawn point drawn for them.
constexpr float kJailInset = 0.9f;

// A table assigned beforehand wins; the path is only read when none is set.
const UpgradeTable* LoadTable(const UpgradeTable* set, const char* path) {
    return set ? set : engine::Resources::Load<UpgradeTable>(path);
}
} // namespace

void LevelGenerator::Awake() {
    Manager = this;
    if (!data) data = engine::Resources::Load<LevelData>("Level Data");
    enemyTable = LoadTable(enemyTable, "Tables/Enemy");
    enemyBombTable = LoadTable(enemyBombTable, "Tables/EnemyBomb");
    enemyShieldTable = LoadTable(enemyShieldTable, "Tables/EnemyShield");
    enemyMageTable = LoadTable(enemyMageTable, "Tables/EnemyMage");
    bossTable = LoadTable(bossTable, "Tables/Boss");
    if (!data || data->Length() == 0) {
        Log::Error("LevelGenerator: no level table");
        return;
    }
    // LevelManager::Next raises the index without a limit, so the wrap happens here: with 10 rows,
    // a saved 10 becomes 0.
    if (DataController::CurrentLevel() >= data->Length()) DataController::SetCurrentLevel(0);
    if (DataController::CurrentLevel() < 0) { // only a damaged store holds one; its match would never end
        Log::Error("LevelGenerator: saved level {} is negative; starting from the first row", DataController::CurrentLevel());
        DataController::SetCurrentLevel(0);
    }
}

void LevelGenerator::OnDestroy() {
    // If another generator has taken over Manager, it keeps its place.
    if (Manager.get() == this) Manager = nullptr;
}

bool LevelGenerator::CheckPrevLevelHasPet() const {
    const int level = DataController::CurrentLevel();
    if (!data || data->Length() == 0 || level <= 0) return false;
    // The modulo keeps the row valid even for an index past the table: with 10 rows, level 10
    // reads row 9 and level 11 reads row 0.
    return (*data)[(level - 1) % data->Length()].HavePet();
}

void LevelGenerator::Generator() {
    const MapController* map = MapController::Manager.get();
    if (!map) {
        Log::Error("LevelGenerator::Generator: no MapController in the scene");
        return;
    }
    totalEnemy.clear();
    if (!environment.empty()) {
        // The integer Range leaves out its upper end, hence the + 1 to make 5 pieces possible.
        const int decor = engine::Random::Range(kMinDecor, kMaxDecor + 1);
        for (int i = 0; i < decor; ++i) {
            const engine::Prefab* t = environment[static_cast<size_t>(
                engine::Random::Range(0, static_cast<int>(environment.size())))];
            const float yaw = static_cast<float>(engine::Random::Range(0, 360));
            // An empty slot in environment uses up one of the drawn pieces and places nothing.
            if (t) engine::Object::Instantiate(t, map->GetRandomPointInsideMap(), engine::Quaternion::Euler(0.0f, yaw, 0.0f));
        }
    }
    // Checked after the decoration, so an arena without a level table is still decorated.
    if (!data || data->Length() == 0) return;
    const int level = DataController::CurrentLevel();
    if (level < 0 || level >= data->Length()) {
        Log::Error("LevelGenerator::Generator: level {} outside the table of {}", level, data->Length());
        return;
    }
    const LevelData::Data& row = (*data)[level];
    if (row.HavePet()) {
        if (const engine::Prefab* jail = engine::Resources::LoadPrefab(kJailPath))
            engine::Object::Instantiate(jail, map->GetRandomPointInsideMap() * kJailInset,
                                        engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
        // The cage takes the level's animal as it wakes (collection/Jail), or removes itself.
    }
    Spawn(enemy, enemyTable, row.Enemy1, false);
    Spawn(boss, bossTable, row.Boss, false);
    Spawn(enemyBomb, enemyBombTable, row.EnemyBomb, false);
    Spawn(enemyShield, enemyShieldTable, row.EnemyShield, false);
    Spawn(enemyMage, enemyMageTable, row.EnemyMage, true);
}

// Spawns count fighters that all share one row of stats. The map pointer is used unchecked, so
// call this only after Generator has found a MapController. With fixedPoints the positions are
// real numbers one unit in from the edges, otherwise whole numbers.
void LevelGenerator::Spawn(const engine::Prefab* prefab, const UpgradeTable* table, int count, bool fixedPoints) {
    if (count <= 0) return;
    if (!prefab || !table || table->Length() == 0) {
        Log::Warning("LevelGenerator: {} enemies of a kind without a template or table", count);
        return;
    }
    const MapController* map = MapController::Manager.get();
    // The saved index starts at 0 and is matched against Level plus one: index 0 looks for Level
    // 1. A level the table lacks gets its last row.
    const UpgradeTable::Data& stats = table->GetDatByLevel(DataController::CurrentLevel() + 1);
    for (int i = 0; i < count; ++i) {
        const engine::Vec3 at = fixedPoints ? map->GetRandomPointInsideMapFixed() : map->GetRandomPointInsideMap();
        engine::GameObject* copy = engine::Object::Instantiate(prefab, at, engine::QuatIdentity);
        Character* fighter = copy ? copy->GetComponent<Character>() : nullptr;
        if (!fighter) {
            Log::Error("LevelGenerator: enemy template without a Character");
            continue;
        }
        fighter->Init(stats);
        totalEnemy.emplace_back(fighter);
    }
}
