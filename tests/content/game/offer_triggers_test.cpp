// The special offer's three moments in the real game, each once a run: the island short of food,
// the pet screen short of coins, and the menu after the same level was lost twice.
#include "tests/content/game/GameTest.h"

#include "collection/AnimalData.h"
#include "collection/PetScreen.h"
#include "island/FoodHolder.h"
#include "island/IdleCharacter.h"
#include "island/IdleMapController.h"
#include "island/Menu.h"
#include "island/SpecialOfferPanel.h"
#include "persistence/DataController.h"
#include "progression/CoinHolder.h"
#include "ui/LosePanel.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using gametest::Shown;

namespace {

// Sets up each shortage through saved values, loads the scene that should react, and asks Offer
// whether the gift panel is on show. The offers are limited to once a run, and that memory
// outlasts a scene load, so the order of the cases within a test matters: those that expect no
// panel because the limit is not reached come before the one that opens it, and a repeat comes
// last. Taps go through the injected input at the control's screen position, as a player's would.
class OfferTriggersTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(StepUntil(MenuUp, 15.0f)) << "the main menu never came up";
        Prefs::SetInt("is_show_tutorials", 1);
    }
    // Looks for a panel that is shown, not merely present in the scene. Null therefore stands for
    // no offer on screen, which is what the tests compare with.
    static SpecialOfferPanel* Offer() {
        for (SpecialOfferPanel* p : Object::FindObjectsOfType<SpecialOfferPanel>())
            if (p->isShown()) return p;
        return nullptr;
    }
    // Steps two frames so that the new scene's objects have started. It waits for no fade or menu;
    // a test that needs those waits for them itself.
    void Load(const char* scene) {
        SceneManager::LoadSceneImmediate(scene);
        Step(2);
    }
    // The control must be on screen and have a RectTransform, since the tap goes to that
    // rectangle's centre. The three frames afterwards let the tap be handled.
    void Tap(const Component* c) {
        ASSERT_TRUE(Shown(c)) << c->gameObject()->name() << " is not on screen";
        InputInjector::Tap(c->gameObject()->GetComponent<RectTransform>()->ScreenCentre());
        Step(3);
    }
};

TEST_F(OfferTriggersTest, TheIslandOffersItsGiftsOnceARunWhenFoodRunsShort) {
    struct Case {
        int food;
        // The two cases sit on either side of the limit: exactly kOfferFood is still enough, one
        // less is short.
        bool shows;
    } cases[] = {{IdleMapController::kOfferFood, false}, {IdleMapController::kOfferFood - 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.food);
        // Written before the load, so the island starts with this amount.
        Prefs::SetInt(FoodHolder::FoodKey, c.food);
        Load("Idle");
        // Looks 0.2 seconds before the delay is over and, after 0.4 more, about 0.2 seconds past
        // it. This pins the moment from both sides.
        StepSeconds(IdleMapController::kOfferDelay - 0.2f);
        EXPECT_EQ(Offer(), nullptr) << "not before its delay";
        StepSeconds(0.4f);
        EXPECT_EQ(Offer() != nullptr, c.shows);
    }
    // The last case left its panel open, and the rest of the test goes on with it.
    SpecialOfferPanel* offer = Offer();
    ASSERT_NE(offer, nullptr);
    // The keys choose a gift, they do not walk the keeper under the panel.
    IdleCharacter* keeper = IdleCharacter::instance.get();
    const Vec3 from = keeper->transform()->position();
    Set(KeyCode::DownArrow, true);
    StepSeconds(0.5f);
    Set(KeyCode::DownArrow, false);
    Step(2);
    // A small tolerance instead of equality, so a slight settling of the keeper does not count as
    // walking.
    EXPECT_LT(glm::length(keeper->transform()->position() - from), 0.05f);
    EXPECT_EQ(offer->selected(), 1) << "down chose the food";

    Tap(offer->offerButtons[SpecialOfferPanel::Food].get());
    ASSERT_TRUE(StepUntil([] { return !Offer(); }, 10.0f)) << "the food gift closes the panel once paid";
    // The gift adds 20 to what was left, so a limit of 10 would give 9 + 20 = 29. The saved value
    // and the label are both checked, as one could change without the other.
    EXPECT_EQ(Prefs::GetInt(FoodHolder::FoodKey), IdleMapController::kOfferFood - 1 + 20);
    ASSERT_TRUE(FoodHolder::instance);
    EXPECT_EQ(FoodHolder::instance->foodText->text(), std::to_string(IdleMapController::kOfferFood - 1 + 20));
    Set(KeyCode::UpArrow, true);
    StepSeconds(0.5f);
    Set(KeyCode::UpArrow, false);
    EXPECT_GT(glm::length(keeper->transform()->position() - from), 0.3f) << "the keys walk the keeper again";

    // Short of food again on the next visit: the run has had its island gifts.
    Prefs::SetInt(FoodHolder::FoodKey, 0);
    // Goes through the other scene first, so that this is a new visit to the island. With no food
    // at all, only the once-a-run limit can keep the panel away.
    Load("Gameplay");
    Load("Idle");
    StepSeconds(IdleMapController::kOfferDelay + 0.5f);
    EXPECT_EQ(Offer(), nullptr);
}

TEST_F(OfferTriggersTest, ThePetScreenOffersTheGiftsShortOfCoinsWithAFewAnimalsOnceARun) {
    // Ownership adds up from row to row. Chicken and tiger make two, peacock makes three, and the
    // third row changes only the coins, so each refusal has a single cause.
    struct Case {
        int coins;
        const char* unlocks; // one more owned animal, or none
        bool shows;
    } cases[] = {
        {MenuController::kPetOfferCoins - 1, "tiger", false}, // two owned
        {MenuController::kPetOfferCoins, "peacock", false},   // three owned, enough coins
        {MenuController::kPetOfferCoins - 1, nullptr, true},
        {0, nullptr, false}, // once a run
    };
    AnimalData::GetAnimals("chicken")->Unlock();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        if (c.unlocks) AnimalData::GetAnimals(c.unlocks)->Unlock();
        CoinHolder::SetCoin(c.coins);
        Load("Gameplay");
        MenuController::Manager->ShowPet();
        Step(2);
        ASSERT_TRUE(PetScreen::Current && Shown(PetScreen::Current.get()));
        EXPECT_EQ(Offer() != nullptr, c.shows);
        if (c.shows) {
            // Escape closes the gifts first, and only them.
            Press(KeyCode::Escape);
            EXPECT_EQ(Offer(), nullptr);
            EXPECT_TRUE(Shown(PetScreen::Current.get()));
        }
    }
}

TEST_F(OfferTriggersTest, LosingTheSameLevelTwiceOpensTheGiftsAtTheNextMenu) {
    DataController::SetCurrentLevelDisplay(3);
    Prefs::SetInt("is_play_again", 0);
    // The flag is also the expected result: no offer after the first loss, an offer after the
    // second.
    for (bool second : {false, true}) {
        SCOPED_TRACE(second);
        Load("Gameplay");
        ASSERT_TRUE(StepUntil(MenuUp, 5.0f));
        // Shows the defeat directly, so no fight has to be played and lost.
        UIManager::Manager->ShowFail();
        StepSeconds(1.0f);
        LosePanel* lose = UIManager::Manager->losePanel.get();
        // Keeps a reference to the present menu controller. The wait below needs it to turn empty,
        // so the old scene cannot pass for the reloaded one.
        Ref<MenuController> before = MenuController::Manager;
        Tap(lose->retry.get());
        ASSERT_TRUE(StepUntil([before] { return !before && MenuUp(); }, 10.0f)) << "the retry reloads the menu";
        EXPECT_EQ(DataController::CurrentLevelDisplay(), 3) << "a retry plays the same level";
        Step(2); // the new menu's start
        EXPECT_EQ(Offer() != nullptr, second);
    }
    SpecialOfferPanel* offer = Offer();
    ASSERT_NE(offer, nullptr);
    StepSeconds(3.0f); // the retry's interstitial closes
    Tap(offer->offerButtons[SpecialOfferPanel::Coin].get());
    // Read after the tap and before the panel closes: the 2500 coins are expected in between, not
    // on the tap itself.
    const int before = CoinHolder::Coin();
    ASSERT_TRUE(StepUntil([] { return !Offer(); }, 10.0f));
    EXPECT_EQ(CoinHolder::Coin(), before + 2500);
}

} // namespace
