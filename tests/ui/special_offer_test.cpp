// The special offer's gifts paid through rewarded videos, its keys and pad, and the menu's two
// moments for it (the same level lost twice, the pet screen short of coins), each once a run.
#include "island/FoodHolder.h"
#include "island/SpecialOfferPanel.h"
#include "content/game/ArenaUiPrefabs.h"
#include "persistence/DataController.h"
#include "progression/CoinHolder.h"
#include "progression/OutfitManager.h"
#include "services/AdManager.h"
#include "services/AdPresenter.h"
#include "services/LocalAdMediation.h"
#include "services/LocalAnalytics.h"
#include "services/Sdk.h"
#include "services/ServiceClock.h"
#include "ui/MenuController.h"
#include "tests/engine/ui/UiFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <SDL2/SDL_gamecontroller.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace Nimbrel::Services;
using Nimbrel::Application::Manager::OutfitManager;

namespace {

// Follows a gift from the press on the offer panel, through a rewarded video, to the saved coins
// and food and the line in the analytics. Setup puts local analytics and mediation behind the Sdk
// and an automatic presenter in place of a player watching. StartAds has to run before a video can
// play; then a test opens the panel, presses a gift and steps past the video's length. The menu
// tests reuse this setup to check when the offer opens by itself.
class SpecialOfferTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Input::Install();
        OutfitManager::Reset();
        // The once-a-run flags are static, so one left by an earlier test would keep the offer
        // from opening.
        DataController::ResetLaunchFlags();
        Sdk::Reset();
        auto a = std::make_unique<LocalAnalytics>(tempDir() + "/analytics.jsonl");
        // Hooked up before Initialize, so a line written during it would be collected too.
        a->observer = [this](const std::string& line) { analytics.push_back(line); };
        a->Initialize();
        Sdk::SetAnalytics(std::move(a));
        Sdk::SetMediation(std::make_unique<LocalAdMediation>());
        // At 0 the videos play to their end and at 1 they are closed early, which leaves no chance
        // in the results.
        presenter.closeEarlyRate = 0.0f;
        AdPresenter::Set(&presenter);
        content::RegisterArenaUiPrefabs();
        // The expected sums in the tests start from these 100 coins and 5 food.
        CoinHolder::SetCoin(100);
        Prefs::SetInt(FoodHolder::FoodKey, 5);
    }
    void TearDown() override {
        // The presenter is a member of this fixture and is registered by address, so it is taken
        // out before the fixture is destroyed.
        AdPresenter::Set(nullptr);
        ServiceClock::Get().Clear();
        Sdk::Reset();
        DataController::ResetLaunchFlags();
        UiTest::TearDown();
    }
    // Kept out of SetUp because one test needs the panel while no video has loaded yet.
    void StartAds() {
        AdManager::Instance()->InitSDK();
        Step(20); // start-up and the first loads
        ASSERT_TRUE(AdManager::Instance()->IsRewardedAdReady());
    }
    SpecialOfferPanel* Open() {
        // The raw pointer is only good while the panel exists; after destroying it a test must ask
        // the panel reference instead.
        SpecialOfferPanel* p = SpecialOfferPanel::ShowIn(panel);
        Step();
        return p;
    }
    int Count(const std::string& needle) const {
        int n = 0;
        // Counts lines that hold the text, so a line naming it twice still counts once.
        for (const auto& e : analytics) n += e.find(needle) != std::string::npos;
        return n;
    }
    static int Food() { return Prefs::GetInt(FoodHolder::FoodKey, 0); }
    void Key(KeyCode key) {
        InputInjector::KeyPress(key);
        Step(2);
    }

    Ref<SpecialOfferPanel> panel;
    std::vector<std::string> analytics;
    AutoAdPresenter presenter;
};

TEST_F(SpecialOfferTest, EachGiftPaysIntoTheSavedWalletsUnderItsPlacement) {
    StartAds();
    struct Case {
        SpecialOfferPanel::Offer offer;
        // The closing quote is part of the search: without it the coin placement would also match
        // the name of the shared coin and food gift.
        const char* placement;
        int coins, food;
        bool staysOpen;
    };
    const Case cases[] = {
        {SpecialOfferPanel::Coin, "\"Special_Offer_Coin\"", 2500, 0, false},
        {SpecialOfferPanel::Food, "\"Special_Offer_Food\"", 0, 20, false},
        {SpecialOfferPanel::CoinAndFood, "\"Special_Offer_Coin_n_Food\"", 1000, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        // Wallets and collected lines start over for each gift, so the sums and the count belong
        // to this row alone.
        CoinHolder::SetCoin(100);
        Prefs::SetInt(FoodHolder::FoodKey, 5);
        analytics.clear();
        SpecialOfferPanel* p = Open();
        ASSERT_TRUE(p && p->isShown());
        // The offer's enum value is also its index in offerButtons, so the two orders have to stay
        // the same.
        p->offerButtons[static_cast<size_t>(c.offer)]->onClick.Invoke();
        EXPECT_TRUE(p->isWatching());
        StepSeconds(8.0f); // the video plays out
        EXPECT_EQ(CoinHolder::Coin(), 100 + c.coins);
        EXPECT_EQ(Food(), 5 + c.food);
        EXPECT_EQ(Count(c.placement), 1) << "paid once, under its own placement";
        EXPECT_EQ(p->isShown(), c.staysOpen);
        EXPECT_FALSE(p->isWatching());
        p->Hide();
    }
    // The shared gift may be watched again while the panel stays.
    SpecialOfferPanel* p = Open();
    p->OnCoinAndFoodOfferClicked();
    StepSeconds(8.0f);
    p->OnCoinAndFoodOfferClicked();
    StepSeconds(8.0f);
    // The last row of the table left 1100 coins and 15 food. Two more videos at 1000 coins and 10
    // food each make 3100 and 35.
    EXPECT_EQ(CoinHolder::Coin(), 100 + 1000 + 2000);
    EXPECT_EQ(Food(), 5 + 10 + 20);
}

TEST_F(SpecialOfferTest, ALostPressAVideoClosedEarlyOrNoneReadyPaysNothing) {
    // No video loaded yet: nothing plays and the panel says why for a moment.
    SpecialOfferPanel* p = Open();
    ASSERT_FALSE(AdManager::Instance()->IsRewardedAdReady());
    p->OnCoinOfferClicked();
    EXPECT_FALSE(p->isWatching());
    ASSERT_TRUE(p->statusText);
    EXPECT_TRUE(p->statusText->gameObject()->activeInHierarchy());
    EXPECT_EQ(p->statusText->text(), SpecialOfferPanel::kNoVideoText);
    // A little past the message's time, so rounding to whole frames cannot leave it on screen.
    StepSeconds(SpecialOfferPanel::kNoVideoSeconds + 0.2f);
    EXPECT_FALSE(p->statusText->gameObject()->activeInHierarchy());
    EXPECT_EQ(CoinHolder::Coin(), 100);

    // A video closed before its end: nothing paid, the panel waits for another try.
    StartAds();
    // The same panel is used again after the ads have started, so the failed press must not have
    // blocked it.
    presenter.closeEarlyRate = 1.0f;
    p->OnFoodOfferClicked();
    p->OnCoinOfferClicked(); // a second press while the first video plays asks for nothing
    StepSeconds(8.0f);
    EXPECT_EQ(Food(), 5);
    EXPECT_EQ(CoinHolder::Coin(), 100);
    EXPECT_TRUE(p->isShown());
    EXPECT_FALSE(p->isWatching());
    // The shared prefix matches all three placements, so zero means no gift was logged for either
    // press.
    EXPECT_EQ(Count("Special_Offer"), 0);
}

TEST_F(SpecialOfferTest, TheGiftIsPaidEvenIfThePanelWentDuringTheVideo) {
    StartAds();
    SpecialOfferPanel* p = Open();
    p->OnCoinOfferClicked();
    // From here p dangles; the checks below use only the reference and the wallet, which must be
    // paid without the panel's help.
    Object::Destroy(p->gameObject()); // a scene change under the video
    StepSeconds(8.0f);
    EXPECT_FALSE(panel);
    EXPECT_EQ(CoinHolder::Coin(), 100 + 2500);
}

TEST_F(SpecialOfferTest, KeysAndThePadChooseAGiftNameTheirControlsAndClose) {
    StartAds();
    SpecialOfferPanel* p = Open();
    EXPECT_EQ(p->selected(), 0);
    EXPECT_EQ(p->hintText->text(), SpecialOfferPanel::HintFor(Input::Device::Pointer, Input::lastPointerIsTouch()));
    EXPECT_FALSE(p->selection->gameObject()->activeSelf()) << "no frame for a finger";
    // A finger reads "Tap", the mouse "Click" (a press on the card's backdrop chooses nothing).
    const Vec2 corner{4.0f, 4.0f};
    // Down and up fall in different frames, so the panel sees a full touch; the corner lies away
    // from the gifts.
    InputInjector::TouchDown(1, corner);
    Step(1);
    InputInjector::TouchUp(1, corner);
    Step(1);
    EXPECT_EQ(p->hintText->text(), std::string("Tap a gift to watch a short video"));
    InputInjector::Tap(corner);
    Step(2);
    EXPECT_EQ(p->hintText->text(), std::string("Click a gift to watch a short video"));
    struct Step_ {
        KeyCode key;
        int selected;
    } keys[] = {{KeyCode::DownArrow, 1}, {KeyCode::S, 2}, {KeyCode::DownArrow, 0}, {KeyCode::UpArrow, 2}};
    // The choice wraps at both ends: 0 to 1 to 2, then down from 2 gives 0 and up from 0 gives 2.
    for (const Step_& k : keys) {
        Key(k.key);
        EXPECT_EQ(p->selected(), k.selected);
    }
    EXPECT_EQ(p->hintText->text(), SpecialOfferPanel::HintFor(Input::Device::Keyboard));
    ASSERT_TRUE(p->selection->gameObject()->activeSelf());
    // The frame is placed over the whole row, which is the button's parent, so the positions of
    // those two are compared.
    const auto* row = p->offerButtons[2]->transform()->parent()->gameObject()->GetComponent<RectTransform>();
    EXPECT_EQ(p->selection->anchoredPosition(), row->anchoredPosition()) << "the frame is on the chosen gift";
    // Row 2 is the shared gift. It pays 1000 coins and leaves the panel open, which the pad part
    // below needs.
    Key(KeyCode::Return);
    EXPECT_TRUE(p->isWatching()) << "Enter watches the chosen gift";
    StepSeconds(8.0f);
    EXPECT_EQ(CoinHolder::Coin(), 100 + 1000);
    ASSERT_TRUE(p->isShown());

    // The pad: the d-pad and a push of the stick move the choice once, A watches.
    InputInjector::GamepadButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    Step(2);
    InputInjector::GamepadButton(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    Step(2);
    EXPECT_EQ(p->selected(), 1);
    EXPECT_EQ(p->hintText->text(), SpecialOfferPanel::HintFor(Input::Device::Gamepad));
    // The d-pad left the choice at 1, so one push up gives 0. If the held stick repeated, the
    // choice would wrap on to 2 and the check would fail.
    InputInjector::GamepadStick({0.0f, 1.0f});
    Step(5); // held: one move only
    InputInjector::GamepadStick({0.0f, 0.0f});
    Step(2);
    EXPECT_EQ(p->selected(), 0);

    Key(KeyCode::Escape);
    EXPECT_FALSE(p->isShown()) << "Escape closes";
    EXPECT_EQ(CoinHolder::Coin(), 100 + 1000);
}

// ---- the menu's moments ----

class MenuOfferTest : public SpecialOfferTest {
protected:
    MenuController* Menu() {
        GameObject* go = Object::Instantiate(Prefab::Find("UI/Main Menu"));
        auto* menu = go->GetComponent<MenuController>();
        // The menu decides about the offer as it starts, so flags have to be set before this
        // helper is called.
        Step(); // Start
        return menu;
    }
    // A menu that has not offered anything may have no panel at all, which counts as not shown.
    static bool Shown(const MenuController* menu) { return menu->specialOfferPanel && menu->specialOfferPanel->isShown(); }
    void Close(MenuController* menu) {
        // The panel is reached through the menu, so it is destroyed first, while the menu can
        // still be read.
        if (menu->specialOfferPanel) Object::Destroy(menu->specialOfferPanel->gameObject());
        Object::Destroy(menu->gameObject());
        Step();
    }
};

TEST_F(MenuOfferTest, TheSameLevelLostTwiceOpensTheGiftsAtTheNextMenuOnceARun) {
    DataController::SetCurrentLevelDisplay(3);
    MenuController* menu = Menu();
    EXPECT_FALSE(Shown(menu)) << "no loss yet";
    Close(menu);

    // Stands in for losing the level twice. The menu that goes straight into the fight must leave
    // this request pending.
    DataController::ShowSpecialOfferNextLevel = true;
    // Straight into the fight (the pause's restart): the gifts wait for a menu that stays.
    MenuController::startOnLoad = true;
    menu = Menu();
    EXPECT_FALSE(Shown(menu));
    EXPECT_FALSE(DataController::IsShowSpecialOfferPlayAgain);
    Close(menu);

    // startOnLoad is not reset by the test: the menu before has to have used it up for this one to
    // stay and show the gifts.
    menu = Menu();
    EXPECT_TRUE(Shown(menu));
    EXPECT_TRUE(DataController::IsShowSpecialOfferPlayAgain);
    Close(menu);
    // The launch flag set by the previous menu holds the offer back for the rest of the run.
    menu = Menu();
    EXPECT_FALSE(Shown(menu)) << "once a run";
    Close(menu);
}

} // namespace
