/*
 * Moves the player from one level to the next by changing the saved counters and reloading the
 * active scene, whose objects then read those counters as they wake and start. When level
 * templates are in use, Start also places the one for the saved index.
 */
#include "battle/levels/LevelManager.h"

#include "battle/levels/LevelEvent.h"
#include "battle/levels/MapGenerator.h"
#include "persistence/DataController.h"
#include "foundation/Transition.h"

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

using namespace engine;

void LevelManager::Next() {
    // Reported before the counters move, so the event names the level just finished.
    LevelEvent::CompleteLevel(DataController::CurrentLevelDisplay());
    DataController::SetCurrentLevel(DataController::CurrentLevel() + 1);
    DataController::SetCurrentLevelDisplay(DataController::CurrentLevelDisplay() + 1);
    // Tests the raised counter: going from 4 to 5 asks for a new floor, which MapGenerator applies
    // after the reload.
    if (DataController::CurrentLevelDisplay() % 5 == 0) MapGenerator::SetChange(true);
    Load();
}

void LevelManager::Load() {
    Transition::DoFade(1.0f, 1.0f, [] {
        SceneManager::LoadScene(SceneManager::GetActiveScene().name());
        Transition::DoFade(0.0f, 1.0f, nullptr);
    });
}

void LevelManager::LoadLevel() {
    levels.clear();
    for (const Prefab* p : Prefab::FindAll("Levels")) levels.push_back(p->path());
}

void LevelManager::Start() {
    if (!usingLevelAvailability || levels.empty()) return;
    const int level = DataController::CurrentLevel();
    if (level < 0 || level >= static_cast<int>(levels.size())) DataController::SetCurrentLevel(0);
    // Reads the index again because the line above may have reset it.
    if (const Prefab* p = Resources::LoadPrefab(levels[static_cast<size_t>(DataController::CurrentLevel())]))
        Object::Instantiate(p);
}
