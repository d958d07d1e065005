// The coin wallet and its counter.
#include "progression/CoinHolder.h"
#include "engine/core/Lifecycle.h"
#include "tests/testkit/TestApp.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
class CoinsTest : public testkit::TestApp {
protected:
    CoinHolder* MakeCounter() {
        Canvas* canvas = Canvas::Create("HUD");
        RectTransform* rt = RectTransform::Create("Coins", canvas->rectTransform());
        Text* label = rt->gameObject()->AddComponent<Text>();
        Lifecycle::SuspendActivation();
        auto* holder = rt->gameObject()->AddComponent<CoinHolder>();
        holder->text = label;
        Lifecycle::ResumeActivation();
        return holder;
    }
};
} // namespace

TEST_F(CoinsTest, FreshWalletShowsTwoHundredAndSpendsExactly) {
    CoinHolder* h = MakeCounter();
    EXPECT_EQ(CoinHolder::Coin(), 200);
    EXPECT_EQ(h->text->text(), "<sprite=0> 200");
    EXPECT_FALSE(h->TryRemove(201));
    EXPECT_EQ(CoinHolder::Coin(), 200) << "a refused purchase changes nothing";
    EXPECT_TRUE(h->TryRemove(200));
    EXPECT_EQ(CoinHolder::Coin(), 0);
    StepSeconds(0.3f);
    EXPECT_EQ(h->displayCoin, 0);
}

TEST_F(CoinsTest, SecondCountReplacesTheFirst) {
    CoinHolder* h = MakeCounter();
    h->UpdateCoin(1000);
    StepSeconds(0.1f);
    EXPECT_GT(h->displayCoin, 200);
    EXPECT_LT(h->displayCoin, 1000) << "counting, not jumping";
    h->UpdateCoin(300);
    StepSeconds(0.3f);
    EXPECT_EQ(h->displayCoin, 300);
    EXPECT_EQ(h->text->text(), "<sprite=0> 300");
}
