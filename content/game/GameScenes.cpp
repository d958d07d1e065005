#include "content/game/GameScenes.h"

#include "content/game/BattleFeedbackPrefabs.h"
#include "content/game/ResultPanelPrefabs.h"
#include "content/game/OutfitPrefabs.h"
#include "content/game/SettingsScene.h"
#include "content/models/DemoScene.h"

#include "services/AdManager.h"
#include "services/Init.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace content {

void BuildStartupScene() {
    AdManager::Instance();
    engine::GameObject::Create("Init")->AddComponent<Init>();
}

void RegisterGameScenes() {
    RegisterOutfitPrefabs();
    RegisterBattleFeedbackPrefabs();
    RegisterResultPanelPrefabs();
    engine::SceneManager::RegisterScene("Startup", [](engine::Scene&) { BuildStartupScene(); });
    engine::SceneManager::RegisterScene("Settings", [](engine::Scene&) { BuildSettingsScene(); });
    // Until the arena is built, "Gameplay" shows the model showcase, so the start-up flow runs end to end.
    if (!engine::SceneManager::HasScene("Gameplay"))
        engine::SceneManager::RegisterScene("Gameplay", [](engine::Scene& s) { DemoScene::Build(s); });
}

} // namespace content
