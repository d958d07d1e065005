// Buying map object levels: the wallet is tested first, whatever the cell showed.
#include "island/CountdownManager.h"
#include "island/MapObjectData.h"
#include "island/MapObjectShop.h"
#include "tests/testkit/TestApp.h"

#include "foundation/Events.h"
#include "progression/CoinHolder.h"

#include "engine/core/GameObject.h"

#include <nlohmann/json.hpp>

using namespace engine;
using R = MapObjectShop::Result;

namespace {
// Buys levels of one two-level object and checks the result, the wallet and the saved index after
// each attempt. The first level costs 150 and needs two animals; the second is free. Both static
// instances are cleared before each test, so the rules run with no timer or counter object in the
// scene, and the second test adds the countdown manager it needs.
class ShopTest : public testkit::TestApp {
protected:
    MapObjectData hut;
    void SetUp() override {
        TestApp::SetUp();
        Nimbrel::Events::ClearAll();
        CountdownManager::instance = nullptr;
        CoinHolder::Instance = nullptr;
        from_json(nlohmann::json::parse(R"({"mapObjectType":0,"name":"Hut","petRequire":2,"objectDatas":[
            {"mapObject":"m","name":"Hut","price":150,"buildTime":30},
            {"mapObject":"m","name":"Big Hut","price":0,"buildTime":10}]})"),
                  hut);
    }
};
} // namespace

TEST_F(ShopTest, PurchaseRules) {
    struct Case {
        const char* what;
        int coins, animals;
        R result;
        int coinsAfter, index;
    };
    // One coin short and one animal short are both refused with wallet and index unchanged, while
    // exactly 150 is enough and leaves 0. The successful row has to stay last: it starts a build,
    // and later rows on the same object would then answer Waiting.
    for (Case c : {Case{"short balance", 149, 2, R::ShortOfCoins, 149, -1},
                   Case{"too few animals", 500, 1, R::Locked, 500, -1},
                   Case{"exact balance", 150, 2, R::Bought, 0, 0}}) {
        SCOPED_TRACE(c.what);
        CoinHolder::SetCoin(c.coins);
        EXPECT_EQ(MapObjectShop::Buy(hut, c.animals), c.result);
        EXPECT_EQ(CoinHolder::Coin(), c.coinsAfter);
        EXPECT_EQ(hut.GetUnlockedMapObjectIndex(), c.index);
    }
    EXPECT_TRUE(hut.IsWaiting());
    // The wallet is empty and the next level is free, so nothing but the running build can refuse
    // this.
    EXPECT_EQ(MapObjectShop::Buy(hut, 2), R::Waiting) << "no second purchase while building";
    hut.SetWaitTime(0);
    EXPECT_EQ(MapObjectShop::Buy(hut, 2), R::Bought) << "a free level needs no coins";
    hut.SetIsWaiting(false);
    // Index 1 was the last level, so this answer comes from the catalogue running out.
    EXPECT_EQ(MapObjectShop::Buy(hut, 2), R::AllBought);
    EXPECT_GE(CoinHolder::Coin(), 0);
}

TEST_F(ShopTest, PurchaseStartsTheTimerAndAnnouncesIt) {
    // The manager must exist before the purchase, because Buy registers the timer with it. The
    // lookup below goes by the address of the object bought.
    auto* m = GameObject::Create("CountdownManager")->AddComponent<CountdownManager>();
    int unlocked = 0;
    Nimbrel::Events::MapObjectUnlocked.Subscribe([&] { ++unlocked; });
    CoinHolder::SetCoin(1000);
    // 1000 coins and five animals clear both conditions, and the checks below mean nothing unless
    // the purchase went through.
    ASSERT_EQ(MapObjectShop::Buy(hut, 5), R::Bought);
    EXPECT_NE(m->Find(&hut), nullptr);
    EXPECT_EQ(unlocked, 1);
}
