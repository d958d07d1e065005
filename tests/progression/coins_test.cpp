// The coin wallet and its counter.
#include "progression/CoinHolder.h"
#include "engine/core/Lifecycle.h"
#include "engine/platform/Prefs.h"
#include "persistence/SavedKeys.h"
#include "tests/testkit/TestApp.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// Drives the wallet through a counter on a canvas and compares two numbers that may differ for a
// while: the saved balance, which changes at once, and the displayed one, which counts towards it
// over time. Tests therefore check the balance straight after a call and step the clock before
// checking the display.
class CoinsTest : public testkit::TestApp {
protected:
    CoinHolder* MakeCounter() {
        Canvas* canvas = Canvas::Create("HUD");
        RectTransform* rt = RectTransform::Create("Coins", canvas->rectTransform());
        Text* label = rt->gameObject()->AddComponent<Text>();
        // Activation is held back until the label is assigned, so the counter already has its text
        // when its start-up code runs. Adding the component without this would start it with no
        // label.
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
    // One coin too many is refused whole; nothing is taken in part.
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
    // Short enough to catch the count on its way from 200 to 1000.
    StepSeconds(0.1f);
    EXPECT_GT(h->displayCoin, 200);
    EXPECT_LT(h->displayCoin, 1000) << "counting, not jumping";
    // Starts while the first count is still running. If that one were left alive, it would go on
    // pulling the number towards 1000.
    h->UpdateCoin(300);
    StepSeconds(0.3f);
    EXPECT_EQ(h->displayCoin, 300);
    EXPECT_EQ(h->text->text(), "<sprite=0> 300");
}

TEST_F(CoinsTest, TheWalletSaturatesInsteadOfWrapping) {
    CoinHolder* h = MakeCounter();
    constexpr int kMax = SavedKeys::kMaxCount;
    struct Case {
        int start;
        int add;
        // Sums past either end stop at kMax or 0. Plain int addition would overflow for INT32_MAX
        // + 1, and the last row lands exactly on 0.
        int expect;
    } cases[] = {
        {kMax - 5, 100, kMax},       {kMax, INT32_MAX, kMax}, {10, -50, 0},
        {INT32_MAX, 1, kMax},        {0, INT32_MIN, 0},       {250, -250, 0},
    };
    for (const Case& c : cases) {
        // Writes the key directly, so a row can start from a balance that adding coins would not
        // produce.
        Prefs::SetInt(CoinHolder::CoinKey, c.start);
        h->AddCoin(c.add);
        EXPECT_EQ(CoinHolder::Coin(), c.expect) << c.start << " + " << c.add;
    }
    Prefs::SetInt(CoinHolder::CoinKey, 100);
    // Subtracting -5 from 100 would pay out 105. INT32_MIN is tried too because it has no positive
    // counterpart in an int.
    EXPECT_FALSE(h->TryRemove(-5)) << "a negative price is no purchase";
    EXPECT_FALSE(h->TryRemove(INT32_MIN));
    EXPECT_EQ(CoinHolder::Coin(), 100);
}

TEST_F(CoinsTest, HeldCoinsAreSavedAtOnceAndCountedOnRelease) {
    CoinHolder* h = MakeCounter();
    h->Hold(40); // four island coins picked up, on their way to the counter
    EXPECT_EQ(CoinHolder::Coin(), 240) << "the balance is safe before the coins arrive";
    // The balance goes from 240 to 190, and the display leaves out the 40 still held, which gives
    // 150.
    h->AddCoin(-50); // a purchase meanwhile counts down without the held coins
    StepSeconds(0.3f);
    EXPECT_EQ(h->displayCoin, 150);
    h->Release(10);
    StepSeconds(0.3f);
    EXPECT_EQ(h->displayCoin, 160) << "each arrival counts its own coins";
    // Ten of the 40 have arrived, so this releases the last 30 and the display reaches 190.
    // Counting the second 30 as well would show 220.
    h->Release(30);
    h->Release(30); // more than held: the counter never shows more than the balance
    StepSeconds(0.3f);
    EXPECT_EQ(h->displayCoin, CoinHolder::Coin());
    EXPECT_EQ(h->text->text(), "<sprite=0> 190");
}
