// Level counters, the floor rotation, spawn points and progression reports.
#include "battle/levels/LevelBase.h"
#include "battle/levels/LevelManager.h"
#include "battle/levels/MapController.h"
#include "battle/levels/MapGenerator.h"
#include "persistence/DataController.h"
#include "services/LocalAnalytics.h"
#include "services/Sdk.h"
#include "tests/testkit/TestApp.h"
#include "foundation/Transition.h"

using namespace engine;
using namespace Nimbrel::Services;

namespace {
// Checks how the saved level counters drive the scene, the floor and the reports. The fixture
// installs analytics whose observer copies each line into events, then loads a Gameplay scene
// holding a LevelManager. Next() raises the counters, reports the level and reloads that scene
// behind a fade, so tests reach the manager again through LevelManager::Manager afterwards. The
// floor and spawn point tests call MapGenerator and MapController directly.
class LevelsTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        auto a = std::make_unique<LocalAnalytics>(tempDir() + "/analytics.jsonl");
        a->observer = [this](const std::string& line) { events.push_back(line); };
        a->Initialize();
        Sdk::SetAnalytics(std::move(a));
        SceneManager::RegisterScene("Gameplay", [](Scene&) {
            GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        });
        SceneManager::LoadSceneImmediate("Gameplay");
    }
    void TearDown() override {
        // Drops the analytics, whose observer captures the fixture, before the rest is torn down.
        Sdk::Reset();
        TestApp::TearDown();
    }
    std::vector<std::string> events;
};
} // namespace

TEST_F(LevelsTest, NextCountsBothCountersReportsAndReloadsBehindTheFade) {
    DataController::SetCurrentLevel(3);
    DataController::SetCurrentLevelDisplay(3);
    // Turns false once the old manager is destroyed, which shows when the scene has reloaded.
    Ref<LevelManager> before = LevelManager::Manager;
    LevelManager::Manager->Next();
    EXPECT_EQ(DataController::CurrentLevel(), 4);
    EXPECT_EQ(DataController::CurrentLevelDisplay(), 4);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find(R"("status":"complete","name":"4")"), std::string::npos) << events[0];
    EXPECT_FALSE(MapGenerator::Change());
    StepSeconds(0.9f);
    EXPECT_TRUE(before) << "the scene reloads once the fade is opaque";
    StepSeconds(0.3f);
    EXPECT_FALSE(before);
    ASSERT_TRUE(LevelManager::Manager);
    // Takes both counters from 4 to 5. After the step to 4 the floor change was still off, so it
    // is the fifth level that asks for it.
    LevelManager::Manager->Next(); // the fifth level passed
    EXPECT_TRUE(MapGenerator::Change());
}

TEST_F(LevelsTest, HandMadeLevelsArePlacedByTheirPathAndSpreadTheirChildren) {
    // A root named otherwise than its path: the list must hold paths that load.
    Prefab::Register("Levels/Arena B", [] {
        GameObject* root = GameObject::Create("Custom Arena");
        root->AddComponent<LevelBase>();
        for (const char* n : {"Rock", "Crate"}) GameObject::Create(n)->transform()->SetParent(root->transform(), false);
        return root;
    });
    // Replaces the fixture's scene. usingLevelAvailability has to be set before LoadLevel, which
    // then picks from the registered prefabs under Levels.
    SceneManager::RegisterScene("Gameplay", [](Scene&) {
        auto* manager = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        manager->usingLevelAvailability = true;
        manager->LoadLevel();
    });
    for (int saved : {0, 7, -3}) { // past the list or damaged: the first level
        SCOPED_TRACE(saved);
        DataController::SetCurrentLevel(saved);
        SceneManager::LoadSceneImmediate("Gameplay");
        Step(2);
        ASSERT_EQ(LevelManager::Manager->levels, std::vector<std::string>{"Levels/Arena B"});
        // The saved counter itself is put back to 0, not just the level shown.
        EXPECT_EQ(DataController::CurrentLevel(), 0);
        GameObject* rock = GameObject::Find("Rock");
        ASSERT_NE(rock, nullptr);
        EXPECT_EQ(rock->transform()->parent(), nullptr) << "a top-level object of the scene";
    }
}

// The stored floor moves on only when a change is flagged: 1 becomes 2, and 2 of 3 wraps to 0. A
// stored 7 without a change gives 0, not 7 % 3 = 1, so an index out of range starts over. Advance
// also clears the flag.
TEST_F(LevelsTest, FloorAdvancesOnChangeAndWraps) {
    struct Case {
        bool change;
        int stored;
        int textures;
        int expect;
    } cases[] = {{false, 1, 3, 1}, {true, 1, 3, 2}, {true, 2, 3, 0}, {false, 7, 3, 0}};
    for (const Case& c : cases) {
        MapGenerator::SetChange(c.change);
        MapGenerator::SetCurrentBG(c.stored);
        EXPECT_EQ(MapGenerator::Advance(c.textures), c.expect) << c.stored << (c.change ? " +change" : "");
        EXPECT_FALSE(MapGenerator::Change());
    }
}

TEST_F(LevelsTest, SpawnPointsStayInsideAndClearOfTheStart) {
    MapController* map = GameObject::Create("Map")->AddComponent<MapController>();
    // The points are random, so the rules are checked over many draws: inside the bounds, at least
    // 4 units from the hero's start, and on whole numbers in x.
    for (int i = 0; i < 500; ++i) {
        Vec3 p = map->GetRandomPointInsideMap();
        EXPECT_TRUE(map->IsInSideMap(p));
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_GE(glm::length(p - MapController::kHeroStart), 4.0f);
        Vec3 q = map->GetRandomPointInsideMapFixed();
        EXPECT_GE(q.x, map->mapBound.lowX + 1.0f);
        // The bound's Y is the world's z. The fixed variant keeps a further unit away from the
        // edges.
        EXPECT_LE(q.z, map->mapBound.highY - 1.0f);
        EXPECT_GE(glm::length(q - MapController::kHeroStart), 4.0f);
    }
    EXPECT_TRUE(map->IsInSideMap({9, 0, -9})) << "the boundary lines are inside";
    EXPECT_FALSE(map->IsInSideMap({9.01f, 0, 0}));
}
