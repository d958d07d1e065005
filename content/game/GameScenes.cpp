/*
 * Wires the game's content into the engine at start. RegisterGameScenes runs the prefab
 * registrations first and only then hands the scene manager one builder per scene name, so a
 * builder can look up its templates by path. BuildStartupScene is the builder behind "Startup": it
 * creates the services and managers that the other scenes expect to find.
 */
#include "content/game/GameScenes.h"

#include "content/game/ArenaPrefabs.h"
#include "content/game/ArenaUiPrefabs.h"
#include "content/game/BattleFeedbackPrefabs.h"
#include "content/game/CollectionPrefabs.h"
#include "content/game/GameplayScene.h"
#include "content/game/IdleScene.h"
#include "content/game/IslandPrefabs.h"
#include "content/game/ResultPanelPrefabs.h"
#include "content/game/OutfitPrefabs.h"
#include "content/game/SettingsScene.h"
#include "content/game/WeaponPrefabs.h"

#include "island/CountdownManager.h"
#include "island/FoodManager.h"
#include "services/AdManager.h"
#include "foundation/Transition.h"
#include "services/Init.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace content {

void BuildStartupScene() {
    // The returned value is dropped: the call is there to have the instance exist before Init is
    // added below.
    AdManager::Instance();
    // Build timers and hunger run for the whole run, in fights as on the island.
    engine::GameObject::Create("CountdownManager")->AddComponent<CountdownManager>();
    engine::GameObject::Create("FoodManager")->AddComponent<FoodManager>();
    engine::GameObject::Create("Init")->AddComponent<Init>();
}

void RegisterGameScenes() {
    RegisterOutfitPrefabs();
    RegisterBattleFeedbackPrefabs();
    RegisterResultPanelPrefabs();
    RegisterWeaponPrefabs();
    RegisterArenaPrefabs();
    RegisterCollectionPrefabs();
    RegisterArenaUiPrefabs();
    RegisterIslandPrefabs();
    Transition::RegisterPrefab();
    // The names are the keys scenes are loaded by, so renaming one means changing its load calls
    // too.
    engine::SceneManager::RegisterScene("Startup", [](engine::Scene&) { BuildStartupScene(); });
    engine::SceneManager::RegisterScene("Settings", [](engine::Scene&) { BuildSettingsScene(); });
    engine::SceneManager::RegisterScene("Gameplay", [](engine::Scene& s) { GameplayScene::Build(s); });
    engine::SceneManager::RegisterScene("Idle", [](engine::Scene& s) { IdleScene::Build(s); });
}

} // namespace content
