// The menu's progression screens: stat upgrades, the outfit offer and chooser, the tutorial
// overlay and the menu's first-time sequences.
#include "ui/MenuController.h"
#include "ui/NotificationPanel.h"
#include "ui/ResultPanel.h"
#include "ui/TutorialsButton.h"
#include "ui/WinPanel.h"
#include "ui/progression/ItemOutfitUi.h"
#include "ui/progression/NewOutfitPopup.h"
#include "ui/progression/OutfitPopup.h"
#include "ui/progression/PlayerStatsPopup.h"
#include "ui/progression/StatsButton.h"
#include "ui/progression/UpgradeStatsUI.h"
#include "content/game/ArenaUiPrefabs.h"
#include "content/game/OutfitPrefabs.h"
#include "content/game/ProgressionPrefabs.h"
#include "foundation/Events.h"
#include "foundation/Text.h"
#include "persistence/DataController.h"
#include "progression/CoinHolder.h"
#include "progression/OutfitManager.h"
#include "services/AdManager.h"
#include "services/AdPresenter.h"
#include "services/LocalAdMediation.h"
#include "services/LocalAnalytics.h"
#include "services/Sdk.h"
#include "services/ServiceClock.h"
#include "tests/engine/ui/UiFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <string>

using namespace engine;
using namespace Nimbrel::Services;
using Nimbrel::Application::Manager::OutfitManager;
using Nimbrel::Scripts::Application::Data::OutfitCollection;
using Nimbrel::Scripts::Application::Data::OutfitData;
using Nimbrel::Scripts::Application::Data::OutfitType;

namespace {

// Fixture for the stat, outfit and menu screens. It sets up local analytics and ads with a
// presenter that plays videos to the end, registers the prefabs, and fills a small upgrade table
// with easy prices. Tests save player data and coins first, open a screen, press its buttons and
// read back the saved data. TearDown clears the static services and hooks, which would otherwise
// reach into the next test.
class ProgressionTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Sdk::Reset();
        auto a = std::make_unique<LocalAnalytics>(tempDir() + "/analytics.jsonl");
        a->Initialize();
        Sdk::SetAnalytics(std::move(a));
        Sdk::SetMediation(std::make_unique<LocalAdMediation>());
        presenter.closeEarlyRate = 0.0f;
        AdPresenter::Set(&presenter);
        // OutfitManager is static, so it is reset both before and after a test.
        OutfitManager::Reset();
        content::RegisterOutfitPrefabs();
        content::RegisterArenaUiPrefabs();
        SceneManager::RegisterScene("Gameplay", [](Scene&) {});
        SceneManager::LoadSceneImmediate("Gameplay");
        AdManager::Instance()->InitSDK();
        Step(20); // SDK start-up and first loads
        // 20 rows: row i costs 100 × i for every stat; Health 10 + i, Attack 3 + i.
        for (int i = 0; i < 20; ++i) {
            UpgradeTable::Data d;
            d.Level = i;
            d.Health = 10.0f + static_cast<float>(i);
            d.Attack = 3.0f + static_cast<float>(i);
            // The same price for every stat lets a test pick whichever stat it likes. An upgrade
            // is charged at the row it leads to: going from level 0 to 1 costs row 1, which is
            // 100.
            d.PriceHealth = d.PriceAttack = d.PriceSpeed = d.PriceCharge = d.PriceStrength = 100 * i;
            table.rows().push_back(d);
        }
    }
    void TearDown() override {
        AdPresenter::Set(nullptr);
        ServiceClock::Get().Clear();
        Sdk::Reset();
        OutfitManager::Reset();
        // The hook set by the values-tab test would go on answering for pets in later tests if it
        // stayed.
        PlayerStatsPopup::petAttackOf = nullptr;
        UiTest::TearDown();
    }

    // Opens the upgrade screen on the fixture's table. The table must be assigned before the step,
    // because the buttons are set up in Start. Player data and coins should be saved before the
    // call too, so that the first painting already shows them. The screen just points at the
    // table, which the fixture keeps.
    UpgradeStatsUI* Stats() {
        GameObject* go = Object::Instantiate(Prefab::Find("UI/Stats"));
        auto* ui = go->GetComponent<UpgradeStatsUI>();
        ui->upgradeTable = &table;
        Step(); // Start
        return ui;
    }
    // Skips empty entries and gives nullptr when no button has the type, so a caller that is not
    // sure should check the result.
    static StatsButton* ButtonOf(UpgradeStatsUI* ui, StatsType t) {
        for (const auto& b : ui->buttons)
            if (b && b->type == t) return b.get();
        return nullptr;
    }
    // Looks at the text's own active flag and not at its parents: a text under a hidden parent
    // still counts as shown. A missing text counts as hidden.
    static bool Shown(const Ref<Text>& t) { return t && t->gameObject()->activeSelf(); }
    /// A rewarded video ready, the press made, the video played out.
    void PressAndWatch(StatsButton* b) {
        // The same press serves both ways of paying. With enough coins the upgrade is immediate
        // and the second merely passes, otherwise it covers the video and its reward.
        b->button->onClick.Invoke();
        StepSeconds(1.0f);
    }
    MenuController* Menu() {
        GameObject* go = Object::Instantiate(Prefab::Find("UI/Main Menu"));
        auto* menu = go->GetComponent<MenuController>();
        Step(); // Start
        return menu;
    }

    UpgradeTable table;
    AutoAdPresenter presenter;
};

// ---- stat upgrades ----

TEST_F(ProgressionTest, StatButtonsShowLevelPriceVideoOrMax) {
    struct Case {
        // Levels are saved from zero and shown from one, so 0 reads "Lv.1" and 19 reads "Lv.20".
        int healthLevel;
        int coins;
        std::string info;
        bool price, video, interactable;
        std::string priceLabel;
    };
    // The next row's price decides the look. At level 0 it is 100, so 1000 coins show the price
    // while 99, one short, show the video. Level 18 leads to the last row for 1900. Level 19 has
    // no next row: the button is locked, and the price field carries the maximum label.
    const Case cases[] = {
        {0, 1000, "Health\n Lv.1", true, false, true, StatsButton::PriceLabel(100)}, // a new player
        {0, 99, "Health\n Lv.1", false, true, true, ""},                           // short: the video
        {18, 5000, "Health\n Lv.19", true, false, true, StatsButton::PriceLabel(1900)},
        {19, 5000, "Health\n Lv.20", true, false, false, StatsButton::kMaxLabel}, // the last row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info + " coins " + std::to_string(c.coins));
        CharacterData d;
        d.health = c.healthLevel;
        DataController::SaveCharacterData(d);
        CoinHolder::SetCoin(c.coins);
        UpgradeStatsUI* ui = Stats();
        StatsButton* b = ButtonOf(ui, StatsType::Health);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->infoText->text(), c.info);
        EXPECT_EQ(Shown(b->priceText), c.price);
        EXPECT_EQ(Shown(b->videoText), c.video);
        EXPECT_EQ(b->button->interactable(), c.interactable);
        // The label is compared only where the price field is visible. In the video case its text
        // does not matter.
        if (c.price) {
            EXPECT_EQ(b->priceText->text(), c.priceLabel);
        }
        Object::Destroy(ui->gameObject());
        // Lets the destruction take effect, so the old screen is gone before the next case changes
        // coins and data.
        Step();
    }
}

TEST_F(ProgressionTest, APressPaysWithCoinsOrAVideoNeverPastTheLastRow) {
    struct Case {
        const char* what;
        int level;
        int coins;
        float closeEarly; // 1: the video is closed before its reward
        int levelAfter;
        int coinsAfter;
    };
    // Paying with coins takes 250 to 150 for row 1. With 50 coins a watched video gives the level
    // and leaves the coins alone, and a closed one gives nothing. On the last row even 5000 coins
    // buy nothing and none are taken.
    const Case cases[] = {
        {"coins", 0, 250, 0.0f, 1, 150},
        {"short, video watched", 0, 50, 0.0f, 1, 50},
        {"short, video skipped", 0, 50, 1.0f, 0, 50},
        {"last row", 19, 5000, 0.0f, 19, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterData d;
        d.attack = c.level;
        DataController::SaveCharacterData(d);
        CoinHolder::SetCoin(c.coins);
        presenter.closeEarlyRate = c.closeEarly;
        UpgradeStatsUI* ui = Stats();
        // The button is used without a null check, so the Attack button has to exist in the
        // prefab.
        PressAndWatch(ButtonOf(ui, StatsType::Attack));
        EXPECT_EQ(DataController::LoadCharacterData().attack, c.levelAfter);
        EXPECT_EQ(CoinHolder::Coin(), c.coinsAfter);
        Object::Destroy(ui->gameObject());
        Step();
    }
    // A reward that lands on a stat already at its last row stops there.
    UpgradeStatsUI* ui = Stats();
    CharacterData top;
    top.speed = 19;
    DataController::SaveCharacterData(top);
    // The speed of 19 was saved after the screen was built, so Upgrade has to work from the data
    // as it is now. Twenty rows end at index 19, and the added level must not lead to 20.
    EXPECT_EQ(ui->Upgrade(StatsType::Speed, 1).speed, 19);
}

TEST_F(ProgressionTest, ACoinUpgradeTurnsAnotherButtonToTheVideoAtOnce) {
    // Two buttons share one purse, so spending through one has to repaint the other.
    CoinHolder::SetCoin(150); // both rows 1 cost 100: after one, the other is short
    UpgradeStatsUI* ui = Stats();
    StatsButton* health = ButtonOf(ui, StatsType::Health);
    StatsButton* charge = ButtonOf(ui, StatsType::Charge);
    ASSERT_TRUE(Shown(charge->priceText));
    health->button->onClick.Invoke();
    // No frame is stepped after the press. The coins, the other button's switch to video and the
    // new level must all be in place when onClick returns.
    EXPECT_EQ(CoinHolder::Coin(), 50);
    EXPECT_TRUE(Shown(charge->videoText));
    EXPECT_FALSE(Shown(charge->priceText));
    EXPECT_EQ(health->infoText->text(), "Health\n Lv.2");
}

TEST_F(ProgressionTest, ValuesTabShowsScaledStatsAndLevelPercentages) {
    struct Case {
        int level;
        std::string hp, atk, pct;
    };
    // Without a match: the shipped hero table and the factor 10, rounded; STR, SPD and CHR
    // follow the level only.
    const Case cases[] = {{0, "100", "35", "5%"}, {9, "261", "80", "50%"}, {19, "480", "140", "100%"}};
    GameObject* go = Object::Instantiate(Prefab::Find("UI/Stats"));
    auto* popup = go->GetComponent<PlayerStatsPopup>();
    // The upgrade buttons on the same prefab need a table, but the values tab does not take its
    // numbers from it. Row 0 here has Attack 3, which would give 30 after scaling, and the tab
    // shows 35.
    go->GetComponent<UpgradeStatsUI>()->upgradeTable = &table;
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // All five stats get the same level, so STR, SPD and CHR must show the same percentage.
        CharacterData d{c.level, c.level, c.level, c.level, c.level};
        DataController::SaveCharacterData(d); // raises stats-changed: the tab follows
        EXPECT_EQ(popup->playerHPText->GetText(), c.hp);
        EXPECT_EQ(popup->playerATKText->GetText(), c.atk);
        EXPECT_EQ(popup->playerSTRText->GetText(), c.pct);
        EXPECT_EQ(popup->playerSPDText->GetText(), c.pct);
        EXPECT_EQ(popup->playerCHRText->GetText(), c.pct);
    }
    // The companion's attack from the species catalogue, scaled the same way; an answer put in
    // its place wins.
    DataController::SetCurrentPet("tiger");
    EXPECT_EQ(popup->petATKText->GetText(), "10");
    // The hook answers for one species and returns nullopt for others. Its 2.5 is scaled by 10 to
    // "25". It is static and outlives the popup, so TearDown clears it.
    PlayerStatsPopup::petAttackOf = [](const std::string& s) -> std::optional<float> {
        if (s == "cat") return 2.5f;
        return std::nullopt;
    };
    DataController::SetCurrentPet("cat");
    EXPECT_EQ(popup->petATKText->GetText(), "25");
}

// ---- outfits ----

class OutfitOfferTest : public ProgressionTest {
protected:
    /// A catalogue of `n` outfits, the first the default one: A, B, C, ...
    void Catalogue(int n) {
        catalogue.outfitDatas.clear();
        for (int i = 0; i < n; ++i) {
            OutfitData d;
            d.type = i == 0 ? OutfitType::Default : OutfitType::Video;
            // Names run from TestA on by adding the index to the letter, and they also form the
            // saved keys, such as "outfit_TestB".
            d.name = std::string("Test") + static_cast<char>('A' + i);
            d.outfitObject = Prefab::Find("Prefabs/Outfits/Default");
            catalogue.outfitDatas.push_back(d);
        }
        OutfitManager::outfitCollection = &catalogue;
        OutfitManager::isInitialize = true;
        // The manager gets plain pointers into the fixture's catalogue. They are taken after the
        // loop because push_back may move the elements. Calling Catalogue again replaces the
        // elements, so pointers kept from an earlier call are no longer valid.
        OutfitManager::currentOutfitData = &catalogue.outfitDatas[0];
    }
    // Asking also moves the offer on: repeated calls give TestB, TestC, TestD and then TestB
    // again. Call it just once for each offer to be checked.
    std::string Next() {
        const OutfitData* d = OutfitManager::GetNextUnlockableOutfitData();
        return d ? d->name : "none";
    }
    OutfitCollection catalogue;
};

TEST_F(OutfitOfferTest, OffersGoRoundTheLockedOutfits) {
    struct Case {
        const char* what;
        int savedIndex;
        std::vector<const char*> unlocked;
        std::vector<std::string> offers;
    };
    // The search starts after the saved index, passes over owned outfits and the default one, and
    // wraps at the end. From index 2 with TestB and TestD owned it comes round to TestC itself,
    // each time. With nothing locked there is no offer. An index outside the list, -3 or 99, still
    // yields TestB.
    const Case cases[] = {
        {"unclaimed offers pass on and wrap", 0, {}, {"TestB", "TestC", "TestD", "TestB"}},
        {"the only locked one, again and again", 2, {"TestB", "TestD"}, {"TestC", "TestC"}},
        {"everything owned", 0, {"TestB", "TestC", "TestD"}, {"none"}},
        {"a negative saved index", -3, {}, {"TestB"}},
        {"a saved index past the end", 99, {}, {"TestB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Catalogue(4);
        // Unlock flags are kept in Prefs and survive from the previous case, so they are cleared
        // before this case's own are set.
        for (const auto& d : catalogue.outfitDatas) Prefs::SetInt("outfit_" + d.name, 0);
        for (const char* name : c.unlocked) Prefs::SetInt(std::string("outfit_") + name, 1);
        OutfitManager::SetCurrentUnlockOutfit(c.savedIndex);
        for (const std::string& expected : c.offers) EXPECT_EQ(Next(), expected);
    }
}

TEST_F(OutfitOfferTest, ClaimUnlocksAndWearsAndEveryShowReplacesThePreview) {
    Catalogue(4);
    NewOutfitPopup* popup = content::BuildNewOutfitPopup(MakeCanvas()->rectTransform());
    ASSERT_TRUE(popup->OfferNext());
    GameObject* first = popup->model();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->layer(), NewOutfitPopup::kPreviewLayer);
    // Shows another outfit while the popup is already open. The model of the first offer has to be
    // replaced, not joined by a second one.
    popup->Show(&catalogue.outfitDatas[2]);
    Step();
    EXPECT_FALSE(Ref<GameObject>(first)) << "the earlier preview model is gone";
    EXPECT_EQ(Object::FindObjectsOfType<NewOutfitPopup>().size(), 1u);

    presenter.closeEarlyRate = 1.0f; // skipped: nothing changes
    popup->Claim();
    StepSeconds(1.0f);
    EXPECT_FALSE(catalogue.outfitDatas[2].IsUnlock());
    // A skipped video leaves the popup open, which is what allows the second Claim below.
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    presenter.closeEarlyRate = 0.0f;
    popup->Claim();
    StepSeconds(1.0f);
    EXPECT_TRUE(catalogue.outfitDatas[2].IsUnlock());
    // Claiming does two things, unlocking the outfit and putting it on, and then closes the popup.
    EXPECT_EQ(OutfitManager::currentOutfit(), "TestC");
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST_F(OutfitOfferTest, AFullBarIsSpentOnlyOnAnOffer) {
    Catalogue(4);
    DataController::SetCurrentLevelDisplay(3);
    OutfitManager::SetCurrentProgress(100.0f);
    // A win panel made alone from its prefab has nothing connected that could open an offer. The
    // full bar must then be kept for a later panel.
    auto* win = Object::Instantiate(Prefab::Find(WinPanel::kPrefabPath))->GetComponent<WinPanel>();
    win->Show(10);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(OutfitManager::currentProgress(), 100.0f) << "no offer popup: the bar stays full";
    Object::Destroy(win->gameObject());
    // The first panel has to be gone before the HUD brings its own.
    Step();
    // The HUD's panels open the offer, then the bar starts again.
    GameObject* hud = Object::Instantiate(Prefab::Find("UI/HUD"));
    Step();
    // The argument true includes inactive objects, which is needed to find panels that stay hidden
    // until shown.
    WinPanel* panel = hud->GetComponentInChildren<WinPanel>(true);
    panel->Show(10);
    StepSeconds(1.0f);
    NewOutfitPopup* offer = hud->GetComponentInChildren<NewOutfitPopup>(true);
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->gameObject()->activeInHierarchy());
    ASSERT_NE(offer->data, nullptr);
    // Of the four outfits TestA is the default, so the first one to offer is TestB.
    EXPECT_EQ(offer->data->name, "TestB");
    // The progress was still 100 from the first half of the test. It drops to 0 only now that an
    // offer has really opened.
    EXPECT_FLOAT_EQ(OutfitManager::currentProgress(), 0.0f);
}

TEST_F(OutfitOfferTest, ChooserPagesNineOutfitsAndWearsThePressedOne) {
    struct Case {
        int owned;
        size_t pages;
    };
    // The counts sit on both sides of a page limit: nine outfits fill one page, and the tenth
    // opens a second.
    for (const Case c : {Case{9, 1}, Case{10, 2}}) {
        SCOPED_TRACE(c.owned);
        Catalogue(c.owned);
        for (const auto& d : catalogue.outfitDatas) Prefs::SetInt("outfit_" + d.name, 1);
        // The worn outfit is set before the popup is made, since its mark is checked without a
        // frame in between. TestA is the first entry, so pressing the last one is a real change.
        OutfitManager::SetCurrentOutfit("TestA");
        auto* popup = Object::Instantiate(Prefab::Find("UI/Outfit"))->GetComponent<OutfitPopup>();
        EXPECT_EQ(popup->pages.size(), c.pages);
        EXPECT_EQ(popup->dots.size(), c.pages);
        ASSERT_EQ(popup->itemOutfitUis.size(), static_cast<size_t>(c.owned));
        EXPECT_TRUE(popup->itemOutfitUis[0]->selected->activeSelf()) << "the worn outfit is marked";
        int changed = 0;
        Nimbrel::Events::OutfitChanged.Subscribe(Nimbrel::BusEvent<>::Callback([&changed] { ++changed; }));
        ItemOutfitUi* last = popup->itemOutfitUis.back().get();
        last->button->onClick.Invoke();
        EXPECT_EQ(OutfitManager::currentOutfit(), last->data->name);
        // One press must raise the event exactly once, even though it changes the worn outfit and
        // two marks.
        EXPECT_EQ(changed, 1);
        EXPECT_FALSE(popup->itemOutfitUis[0]->selected->activeSelf());
        EXPECT_TRUE(last->selected->activeSelf());
        // Pages count from zero: with ten outfits the last lies on page 1, with nine on page 0.
        EXPECT_EQ(last->page, static_cast<int>(c.pages) - 1);
        // The callback refers to the local `changed`, so it has to be removed before the round
        // ends.
        Nimbrel::Events::OutfitChanged.Clear();
        Object::Destroy(popup->gameObject());
        Step();
    }
}

} // namespace
