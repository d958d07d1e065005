// Build timers: saved remaining time, resuming after a restart, one timer per object, skips.
#include "island/BuildNotifi.h"
#include "island/BuildNotifiInIdle.h"
#include "island/CountdownManager.h"
#include "island/FoodManager.h"
#include "island/MapObjectCountDown.h"
#include "island/MapObjectData.h"
#include "tests/testkit/TestApp.h"

#include "foundation/Events.h"
#include "persistence/DataController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/kit/Countdown.h"
#include "engine/platform/Prefs.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {
// Runs build timers on buildings written to a temporary asset folder, with time moved on by Step
// and StepSeconds. A purchase puts a MapObjectData into waiting, and CountdownManager gives it a
// MapObjectCountDown. At the end CountdownComplete fires, the waiting stops and FoodManager's
// hunger values rise. The managers' instances, the events and the resource cache are shared by all
// tests, so SetUp clears them first. Restart drops the manager but leaves the saved keys, which is
// what the resume tests depend on.
class CountdownTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        Nimbrel::Events::ClearAll();
        // A leftover instance would make the manager a test creates count as a later copy, and
        // later copies destroy themselves.
        CountdownManager::instance = nullptr;
        FoodManager::instance = nullptr;
        std::string dir = tempDir() + "/assets/IdleMap/MapObjectDatas/Building";
        std::filesystem::create_directories(dir);
        // A 60-s hut (+5 hunger) and a well whose first level builds in under a second.
        std::ofstream(dir + "/Hut.json") << R"({"mapObjectType":0,"name":"Hut","objectDatas":[
            {"mapObject":"Prefabs/Island/House 0","name":"Hut","price":100,"buildTime":60,"additionHungerPoint":5},
            {"mapObject":"Prefabs/Island/House 1","name":"Big Hut","price":300,"buildTime":90,"additionHungerPoint":2}]})";
        std::ofstream(dir + "/Well.json") << R"({"mapObjectType":0,"name":"Well","objectDatas":[
            {"mapObject":"Prefabs/Island/Well 0","name":"Well","price":0,"buildTime":0.5,"additionHungerPoint":1}]})";
        // The files are written before the root is switched and the cache emptied, so the first
        // Load reads this test's buildings.
        Resources::SetRoot(tempDir() + "/assets");
        Resources::ClearCache();
    }
    void TearDown() override {
        // Drops this test's folder and the assets loaded from it, so that neither reaches the next
        // test.
        Resources::SetRoot("");
        Resources::ClearCache();
        TestApp::TearDown();
    }
    static MapObjectData* Data(const char* name) {
        return Resources::Load<MapObjectData>(std::string("IdleMap/MapObjectDatas/Building/") + name);
    }
    static CountdownManager* MakeManager() {
        return GameObject::Create("CountdownManager")->AddComponent<CountdownManager>();
    }
    /// Buys the next level and starts its timer, as the build screen does.
    static void Buy(CountdownManager* m, MapObjectData* d) {
        // While a build is waiting this buys nothing, yet IsWaiting is still true, so a repeated
        // Buy reaches CreateCountdown again and relies on it to add no second timer.
        d->UnlockNextMapObject();
        if (d->IsWaiting()) m->CreateCountdown(d);
    }
    /// A restart: the manager and its timers go, a fresh one starts from the saved keys.
    CountdownManager* Restart(CountdownManager* m) {
        Object::Destroy(m->gameObject());
        // A frame passes so that the old manager is gone before the new one is made. Clearing the
        // events also removes the test's own subscribers; a test that counts completions after a
        // restart has to subscribe again.
        Step(1);
        Nimbrel::Events::ClearAll();
        return MakeManager();
    }
};
} // namespace

TEST_F(CountdownTest, InterruptedBuildResumesFromItsSavedTime) {
    CountdownManager* m = MakeManager();
    MapObjectData* hut = Data("Hut");
    ASSERT_NE(hut, nullptr);
    Buy(m, hut);
    EXPECT_EQ(hut->WaitTime(), 60);
    StepSeconds(20.0f);
    // 20 of 60 seconds leave 40, and rounding up between refreshes can save 41, so 40 to 42 is
    // accepted.
    EXPECT_NEAR(hut->WaitTime(), 41, 1) << "saved at each refresh, rounded up";
    m = Restart(m);
    Step(1);
    MapObjectCountDown* c = m->Find(hut);
    ASSERT_NE(c, nullptr) << "a waiting build gets its timer back at start";
    // The lower bound sits half a second under 40 to allow for the frame stepped after the
    // restart. A timer begun afresh would show about 60 and fail the upper bound.
    EXPECT_GE(c->mmCountdown->CurrentTime, 39.5f);
    EXPECT_LE(c->mmCountdown->CurrentTime, 41.0f);
    EXPECT_TRUE(hut->IsWaiting());
}

TEST_F(CountdownTest, CompletionEndsWaitingGrantsBonusAndRetiresTheTimerOnce) {
    auto* food = GameObject::Create("FoodManager")->AddComponent<FoodManager>();
    (void)food;
    CountdownManager* m = MakeManager();
    MapObjectData* hut = Data("Hut");
    int completions = 0;
    Nimbrel::Events::CountdownComplete.Subscribe([&](MapObjectData* d) { completions += d == hut; });
    Buy(m, hut);
    // With the Buy calls around it, this makes three attempts at a timer for the same build.
    m->CreateCountdown(hut);
    Buy(m, hut);
    EXPECT_EQ(m->countDowns.size(), 1u) << "no second timer, no second purchase while waiting";
    // Index 0 is the first level, so the second Buy did not move on to the Big Hut.
    EXPECT_EQ(hut->GetUnlockedMapObjectIndex(), 0);
    StepSeconds(61.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(hut->IsWaiting());
    EXPECT_TRUE(m->countDowns.empty());
    // The hut's first level adds 5. A second grant would lift the maximum to 30, which the same
    // check two seconds later would catch.
    EXPECT_FLOAT_EQ(FoodManager::MaxHungerPoint(), 25.0f);
    EXPECT_FLOAT_EQ(FoodManager::HungerPoint(), 15.0f);
    StepSeconds(2.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(FoodManager::MaxHungerPoint(), 25.0f) << "the bonus is granted once";
}

TEST_F(CountdownTest, SavedZeroCompletesAtTheFirstCheck) {
    MapObjectData* well = Data("Well");
    // Bought before a manager exists, so the timer found below must come from the manager's own
    // start.
    well->UnlockNextMapObject();
    EXPECT_TRUE(well->IsWaiting()) << "a sub-second build still waits";
    // Half a second is saved as 0 whole seconds, so a remaining time of 0 does not mean the build
    // is done; waiting is a state of its own.
    EXPECT_EQ(well->WaitTime(), 0);
    CountdownManager* m = MakeManager();
    ASSERT_NE(m->Find(well), nullptr);
    Step(3);
    EXPECT_FALSE(well->IsWaiting());
    EXPECT_TRUE(m->countDowns.empty());
}

TEST_F(CountdownTest, SkipFinishesWithOrWithoutARunningTimer) {
    CountdownManager* m = MakeManager();
    MapObjectData* hut = Data("Hut");
    int completions = 0;
    Nimbrel::Events::CountdownComplete.Subscribe([&](MapObjectData*) { ++completions; });
    struct Case {
        const char* what;
        bool timer;
    };
    // Both cases use the same hut with no reset: the first finishes level one and the second buys
    // level two, with a bonus of 2 instead of 5. That is why the results are compared with values
    // taken at the start of each case.
    for (Case c : {Case{"running timer", true}, Case{"no timer this run", false}}) {
        SCOPED_TRACE(c.what);
        int before = completions;
        // This test creates no FoodManager object, so the bonus has to reach the static maximum
        // without one.
        float maxBefore = FoodManager::MaxHungerPoint();
        hut->UnlockNextMapObject();
        if (c.timer) m->CreateCountdown(hut);
        Step(2);
        m->ForceCompleteCountdown(hut);
        EXPECT_FALSE(hut->IsWaiting());
        EXPECT_EQ(completions, before + 1);
        EXPECT_GT(FoodManager::MaxHungerPoint(), maxBefore) << "bonus granted like a normal end";
        Step(2);
        EXPECT_TRUE(m->countDowns.empty());
        m->ForceCompleteCountdown(hut);
        EXPECT_EQ(completions, before + 1) << "a finished build is not finished again";
    }
}

TEST_F(CountdownTest, ManagerSurvivesSceneLoadsAndLaterCopiesDestroyThemselves) {
    CountdownManager* m = MakeManager();
    CountdownManager* copy = MakeManager();
    Step(1);
    EXPECT_EQ(CountdownManager::instance.get(), m);
    // A Ref tests false once its object is destroyed, which the raw pointer could not tell.
    EXPECT_FALSE(Ref<CountdownManager>(copy)) << "the later copy is gone";
}

TEST_F(CountdownTest, NewMapObjectNoticeAnnouncesEachOnce) {
    CountdownManager* m = MakeManager();
    m->CheckHasNewBuildingCanUnlock();
    EXPECT_TRUE(CountdownManager::HasNewBuildingCanUnlock());
    // Announced names are saved in one string, each followed by a slash. The flag is kept apart
    // from it, so clearing the flag does not make the names new again.
    EXPECT_EQ(Prefs::GetString("CanUnlockBuildings"), "Hut/Well/");
    CountdownManager::SetHasNewBuildingCanUnlock(false);
    m->CheckHasNewBuildingCanUnlock();
    EXPECT_FALSE(CountdownManager::HasNewBuildingCanUnlock()) << "announced once";
}

TEST_F(CountdownTest, BuildBadgesShowANewlyAffordableObjectUntilTheBuildScreenOpens) {
    // A barn for four animals beside the two objects everyone may build.
    std::ofstream(tempDir() + "/assets/IdleMap/MapObjectDatas/Building/Barn.json")
        << R"({"mapObjectType":0,"name":"Barn","petRequire":4,"objectDatas":[
            {"mapObject":"Prefabs/Island/Barn 0","name":"Barn","price":900,"buildTime":60}]})";
    // The folder has gained a file since SetUp, so cached results are dropped before the manager
    // looks through the buildings.
    Resources::ClearCache();
    CountdownManager* m = MakeManager();
    m->CheckHasNewBuildingCanUnlock();
    CountdownManager::SetHasNewBuildingCanUnlock(false); // the free ones were seen already
    GameObject* entry = GameObject::Create("Build Entry");
    GameObject* dot = GameObject::Create("Badge", entry->transform());
    entry->AddComponent<BuildNotifi>()->noti = dot;
    GameObject* islandEntry = GameObject::Create("Island Build");
    GameObject* islandDot = GameObject::Create("Badge", islandEntry->transform());
    auto* islandBadge = islandEntry->AddComponent<BuildNotifiInIdle>();
    islandBadge->noti = islandDot;
    // noti is set only after the component was added, so Refresh is called by hand to bring the
    // dot in line with the cleared flag.
    islandBadge->Refresh();
    Step(1);
    EXPECT_FALSE(dot->activeSelf());
    EXPECT_FALSE(islandDot->activeSelf());
    // Four names meet the barn's petRequire of 4. No explicit check follows, so the barn must be
    // noticed without one by the time the entry is shown again.
    for (const char* s : {"cat", "dog", "pig", "fox"}) DataController::AddTotalAnimal(s);
    // Switching an object off and on stands for returning to its screen, which is when a badge has
    // to be up to date.
    auto reenable = [](GameObject* go) {
        go->SetActive(false);
        go->SetActive(true);
    };
    reenable(entry);
    EXPECT_TRUE(dot->activeSelf()) << "the fourth animal makes the barn affordable";
    EXPECT_NE(Prefs::GetString("CanUnlockBuildings").find("Barn/"), std::string::npos);
    reenable(islandEntry);
    EXPECT_TRUE(islandDot->activeSelf()) << "the island's badge reads the same flag";
    reenable(entry);
    EXPECT_TRUE(dot->activeSelf()) << "it stays until the build screen opens";

    // Opening the build screen clears the flag; a restart announces nothing again.
    CountdownManager::SetHasNewBuildingCanUnlock(false);
    // The barn's name is already saved, so the new manager's start must not raise the flag again.
    m = Restart(m);
    Step(1);
    reenable(entry);
    reenable(islandEntry);
    EXPECT_FALSE(dot->activeSelf());
    EXPECT_FALSE(islandDot->activeSelf());
}
