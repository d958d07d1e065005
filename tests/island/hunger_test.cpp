// Hunger: dormant until the first feeding or purchase, decaying in 0.2 steps, shown rounded up;
// and what a build cell shows in each state.
#include "island/FoodManager.h"
#include "island/HungerBar.h"
#include "island/MapObjectCellView.h"
#include "island/MapObjectData.h"
#include "tests/testkit/TestApp.h"

#include "foundation/Events.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {
// Checks hunger through FoodManager's static points, the bar's label, and the view a build cell
// picks from its data, animals and coins. The manager's instance and the event subscribers are
// static and would outlive a test, so the fixture clears both before each one. Only the decay test
// creates a FoodManager; the label and cell tests call plain functions on values they set up
// themselves.
class HungerTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        Nimbrel::Events::ClearAll();
        FoodManager::instance = nullptr;
    }
};
} // namespace

TEST_F(HungerTest, FreshHungerIsDormantUntilTheFirstFeedingThenDecays) {
    auto* m = GameObject::Create("FoodManager")->AddComponent<FoodManager>();
    EXPECT_FLOAT_EQ(FoodManager::HungerPoint(), 10.0f);
    EXPECT_FLOAT_EQ(FoodManager::MaxHungerPoint(), 20.0f);
    // Three whole ticks pass here, so a decay that had started by itself would already show 9.4.
    StepSeconds(FoodManager::kTickSeconds * 3);
    EXPECT_FLOAT_EQ(FoodManager::HungerPoint(), 10.0f) << "no decay before the first feeding or purchase";
    m->CountDown();
    // The extra 0.1 s keeps summed frame times from stopping just short of the second tick. Two
    // steps of 0.2 take 10 down to 9.6.
    StepSeconds(FoodManager::kTickSeconds * 2 + 0.1f);
    EXPECT_NEAR(FoodManager::HungerPoint(), 9.6f, 1e-4f);
    // Less than one step is left, so an unclamped step would give -0.1. Calling OnFloor directly
    // takes that step without waiting for a tick.
    FoodManager::SetHungerPoint(0.1f);
    m->OnFloor();
    EXPECT_FLOAT_EQ(FoodManager::HungerPoint(), 0.0f) << "never below 0";
    FoodManager::SetHungerPoint(50.0f);
    EXPECT_FLOAT_EQ(FoodManager::HungerPoint(), 20.0f) << "never above the maximum";
}

TEST_F(HungerTest, BarShowsHungerRoundedUp) {
    struct Case {
        float hunger, max;
        const char* label;
    };
    // Rounding up keeps a nearly empty bar from reading zero: 0.2 of 22 shows 1, and only a hunger
    // of 0 shows 0.
    for (Case c : {Case{7.2f, 20, "8/20"}, Case{10, 20, "10/20"}, Case{0, 25, "0/25"}, Case{0.2f, 22, "1/22"}})
        EXPECT_EQ(HungerBar::Label(c.hunger, c.max), c.label);
}

TEST_F(HungerTest, CellStates) {
    MapObjectData d;
    from_json(nlohmann::json::parse(R"({"mapObjectType":0,"name":"Hut","petRequire":3,"objectDatas":[
        {"mapObject":"m","name":"Hut","price":100,"buildTime":30},
        {"mapObject":"m","name":"Big Hut","price":0,"buildTime":30}]})"),
              d);
    using V = MapObjectCellView::View;
    struct Case {
        const char* what;
        int index;
        bool waiting;
        int animals, coins;
        V view;
    };
    // An index of -1 means nothing is built, so level 0 is next. The rows also fix which rule
    // wins: building hides everything else, even on the last level; too few animals locks even a
    // free level; and a finished object is Done with no animals at all.
    for (Case c : {Case{"too few animals", -1, false, 2, 1000, V::Locked}, Case{"affordable", -1, false, 3, 100, V::LevelUp},
                   Case{"short by one", -1, false, 3, 99, V::LevelUpGray}, Case{"building", 0, true, 3, 1000, V::Waiting},
                   Case{"free next level", 0, false, 0, 0, V::Locked}, Case{"free next level, enough animals", 0, false, 3, 0, V::Free},
                   Case{"last level building", 1, true, 3, 0, V::Waiting}, Case{"all built", 1, false, 0, 0, V::Done}}) {
        SCOPED_TRACE(c.what);
        // The level is read from the saved key made of the object's name and "_Index", so this key
        // has to match the name in the JSON above.
        engine::Prefs::SetInt("Hut_Index", c.index);
        // The same object serves every row, so the flag is set each time or the last row's value
        // would carry over.
        d.SetIsWaiting(c.waiting);
        EXPECT_EQ(MapObjectCellView::ViewFor(d, c.animals, c.coins), c.view);
    }
}
