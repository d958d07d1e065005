// The weapon carousel, the chest's treasure offer and the booster wheel, as built for the HUD.
#include "battle/boosters/BoosterData.h"
#include "battle/fighters/Character.h"
#include "battle/match/GameConfig.h"
#include "battle/match/Slow.h"
#include "battle/weapons/WeaponsManager.h"
#include "content/game/WeaponPrefabs.h"
#include "content/game/WeaponUiPrefabs.h"
#include "foundation/Events.h"
#include "persistence/DataController.h"
#include "progression/CoinHolder.h"
#include "services/AdManager.h"
#include "services/AdPresenter.h"
#include "services/LocalAdMediation.h"
#include "services/LocalAnalytics.h"
#include "services/Sdk.h"
#include "services/ServiceClock.h"
#include "tests/engine/ui/UiFixture.h"
#include "ui/BoosterItemUI.h"
#include "ui/BoosterList.h"
#include "ui/MenuController.h"
#include "ui/TreasureItem.h"
#include "ui/TreasurePopup.h"
#include "ui/WeaponSelectPopup.h"
#include "ui/WeaponUISelect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/kit/ScrollSnap.h"
#include "engine/platform/Prefs.h"

#include <set>
#include <string>
#include <vector>

using namespace engine;
using namespace Nimbrel::Services;
using Nimbrel::Application::Manager::WeaponsManager;
using Nimbrel::Scripts::Application::BoosterType;
using Nimbrel::Scripts::Application::UnlockType;
using Nimbrel::Scripts::Application::Data::BoosterCollection;
using Nimbrel::Scripts::Application::Data::BoosterData;
using Nimbrel::Scripts::Application::Data::CharacterWeaponCollection;
using Nimbrel::Scripts::Application::Data::WeaponData;
using Nimbrel::Scripts::Application::Data::WeaponType;

namespace {

// Exercises the weapon carousel, the treasure offer and the booster wheel on a canvas built afresh
// for each test, next to a bare match object, a hero and a chest. Test bodies call the widgets'
// methods or invoke their buttons' onClick, and step frames where scrolling, delays or ads need
// time. Outcomes are read from widget state, match flags, coins and the time scale, and from the
// events and analytics lines the fixture collects. BoosterWheelTest reuses this setup and adds its
// own card catalogue.
class WeaponScreensTest : public uitest::UiTest {
protected:
    // Order matters here: the services come up before any screen is built, and the prefabs are
    // registered before BuildWeaponScreens runs. The subscriptions come after Events::ClearAll,
    // which would otherwise drop them.
    void SetUp() override {
        UiTest::SetUp();
        Nimbrel::Events::ClearAll();
        Sdk::Reset();
        auto a = std::make_unique<LocalAnalytics>(tempDir() + "/analytics.jsonl");
        a->observer = [this](const std::string& line) { analytics.push_back(line); };
        a->Initialize();
        Sdk::SetAnalytics(std::move(a));
        Sdk::SetMediation(std::make_unique<LocalAdMediation>());
        presenter.closeEarlyRate = 0.0f;
        AdPresenter::Set(&presenter);
        AdManager::Instance()->InitSDK();
        Step(20);
        content::RegisterWeaponPrefabs();
        WeaponsManager::Reset();
        Resources::ClearCache();
        GameObject* match = GameObject::Create("Match");
        match->AddComponent<Slow>();
        config = match->AddComponent<GameConfig>();
        hero = GameObject::Create("Hero")->AddComponent<Character>();
        hero->isEnemy = false;
        hero->canMove = true;
        Canvas* canvas = MakeCanvas();
        content::BuildWeaponScreens(canvas->rectTransform());
        carousel = WeaponSelectPopup::Get();
        offer = TreasurePopup::instance.get();
        // The true argument includes inactive children: the wheel is hidden until it is offered.
        wheel = canvas->GetComponentInChildren<BoosterList>(true);
        chest = GameObject::Create("Chest");
        config->chest = chest;
        Nimbrel::Events::WeaponSelected.Subscribe(Nimbrel::BusEvent<WeaponData*>::Callback([this](WeaponData* d) {
            selections.push_back(d);
        }));
        Nimbrel::Events::FightStarted.Subscribe(Nimbrel::BusEvent<>::Callback([this] { ++fightsStarted; }));
        Step();
    }
    void TearDown() override {
        // The presenter is a member of this fixture, so the global pointer to it must be dropped
        // before the fixture dies.
        AdPresenter::Set(nullptr);
        ServiceClock::Get().Clear();
        Sdk::Reset();
        Nimbrel::Events::ClearAll();
        // The treasure offer sets the time scale to 0, and a test that stops while it is open
        // would leave the next one frozen.
        Time::SetTimeScale(1.0f);
        UiTest::TearDown();
    }
    // Find's result is dereferenced unchecked, so the name must be in the catalogue. The reference
    // is to the shared entry, which lets tests compare its address with what panels and events
    // carry.
    WeaponData& Weapon(const char* name) { return *WeaponsManager::GetWeaponCollection()->Find(name); }
    // Counts the analytics lines that contain the text, not its occurrences: a line holding it
    // twice adds one.
    int Count(const std::string& needle) const {
        int n = 0;
        for (const auto& e : analytics) n += e.find(needle) != std::string::npos;
        return n;
    }
    static WeaponData Priced(const char* name, int price) {
        WeaponData d;
        d.id = 1;
        d.weaponType = WeaponType::Sword;
        d.name = name;
        d.price = price;
        d.hitQty = 5;
        return d;
    }

    GameConfig* config = nullptr;
    Character* hero = nullptr;
    WeaponSelectPopup* carousel = nullptr;
    TreasurePopup* offer = nullptr;
    BoosterList* wheel = nullptr;
    GameObject* chest = nullptr;
    std::vector<WeaponData*> selections;
    std::vector<std::string> analytics;
    int fightsStarted = 0;
    AutoAdPresenter presenter;
};

// ---- the carousel ----

TEST_F(WeaponScreensTest, CarouselShowsWithAWeaponRefillsInsteadOfAddingAndFallsBackToBareHands) {
    ASSERT_NE(carousel, nullptr);
    carousel->Show();
    EXPECT_FALSE(carousel->isShown()) << "no weapon, no carousel";
    WeaponData& sword = Weapon("Sword");
    hero->canMove = false; // bought under the chest's pause
    sword.UnlockWeapon();
    EXPECT_TRUE(carousel->isShown());
    // Panel 0 is bare hands, so one weapon makes two panels.
    EXPECT_EQ(carousel->weaponUISelects.size(), 2u);
    StepSeconds(0.5f);
    EXPECT_EQ(carousel->scrollSnap->centeredPanel(), 0) << "waits until the game runs again";
    hero->canMove = true;
    // Once the hero can move, the pending scroll runs, and WeaponSelected reports the sword.
    StepSeconds(1.0f);
    EXPECT_EQ(carousel->scrollSnap->centeredPanel(), 1);
    ASSERT_FALSE(selections.empty());
    EXPECT_EQ(selections.back(), &sword);

    // Two hits are left when the weapon is bought again; the refill brings it to hitQty rather
    // than adding to the 2.
    sword.SetCurrentHit(2);
    sword.UnlockWeapon(); // bought again
    EXPECT_EQ(carousel->weaponUISelects.size(), 2u) << "a refill adds no second panel";
    EXPECT_EQ(sword.CurrentHit(), sword.hitQty);

    // Cleared so that front() below is the first event raised by the removal, not an older
    // selection.
    selections.clear();
    carousel->RemoveWeapon(&sword);
    ASSERT_FALSE(selections.empty());
    EXPECT_EQ(selections.front(), nullptr) << "the last weapon gone: bare hands";
    EXPECT_FALSE(carousel->isShown());
    EXPECT_EQ(carousel->weaponUISelects.size(), 1u);
}

TEST_F(WeaponScreensTest, AFreshSceneBuildsTheCarouselFromTheSavedHits) {
    // As after a restart: hits left are in the saved state, and the next scene's carousel has them.
    Prefs::SetInt("CurrentHit_Spear", 3);
    // Zero saved hits earn no panel, so the size below is 2, bare hands and the spear, and not 3.
    // Both keys are written before the screens are built, because the carousel picks its panels
    // from them.
    Prefs::SetInt("CurrentHit_Hammer", 0);
    Canvas* canvas = MakeCanvas();
    content::BuildWeaponScreens(canvas->rectTransform());
    Step();
    WeaponSelectPopup* fresh = WeaponSelectPopup::Get();
    ASSERT_NE(fresh, carousel);
    ASSERT_EQ(fresh->weaponUISelects.size(), 2u);
    EXPECT_EQ(fresh->weaponUISelects[0]->data, nullptr) << "bare hands first";
    EXPECT_EQ(fresh->weaponUISelects[1]->data, &Weapon("Spear"));
    fresh->Show();
    EXPECT_TRUE(fresh->isShown());
}

TEST_F(WeaponScreensTest, CarouselStaysHiddenUnderSuperAttackAndOutlivesTheRetiredHero) {
    config->isSuperMan = true;
    carousel->SetCharacter(hero);
    Object::Destroy(hero->gameObject()); // the super hero's entrance retires the old one
    Step();
    Weapon("Spear").UnlockWeapon();
    EXPECT_FALSE(carousel->isShown());
    EXPECT_EQ(carousel->weaponUISelects.size(), 2u) << "still bought and kept";
    // No expectation follows: the test passes if scrolling runs for a second with the hero
    // destroyed.
    carousel->OnNextWeapon();
    StepSeconds(1.0f);
}

// The weapon data outlives the scene's panels, so a handler left in CurrentHitChanged would call
// into a destroyed panel. The event tests true while something is subscribed, which shows the hook
// before the destruction and its absence after.
TEST_F(WeaponScreensTest, APanelGoneWithItsSceneIsNotToldOfLaterHits) {
    WeaponData& hammer = Weapon("Hammer");
    hammer.UnlockWeapon();
    ASSERT_TRUE(hammer.CurrentHitChanged);
    Object::Destroy(carousel->gameObject());
    Step();
    EXPECT_FALSE(hammer.CurrentHitChanged) << "the destroyed panel unhooked itself";
    hammer.SetCurrentHit(1);
    EXPECT_EQ(hammer.CurrentHit(), 1);
}

// ---- the treasure offer ----

TEST_F(WeaponScreensTest, TreasureDrawsDistinctWeaponsAndNeverMoreThanTheCatalogueHolds) {
    // Here weapons is the catalogue size and offered the expected draw, the smaller of that size
    // and 3: 2 weapons give 2, 6 give 3.
    struct Case {
        int weapons;
        size_t offered;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {6, 3}};
    for (const Case& c : cases) {
        CharacterWeaponCollection small;
        for (int i = 0; i < c.weapons; ++i) small.weaponDatas.push_back(Priced(("W" + std::to_string(i)).c_str(), 10 * i));
        offer->weaponCollection = &small;
        // Drawing is random, so each size is tried 20 times; a repeated index would make the set
        // smaller than the vector.
        for (int draw = 0; draw < 20; ++draw) {
            offer->Draw();
            ASSERT_EQ(offer->randomNumbers.size(), c.offered) << c.weapons;
            std::set<int> distinct(offer->randomNumbers.begin(), offer->randomNumbers.end());
            EXPECT_EQ(distinct.size(), c.offered);
            for (int i : offer->randomNumbers) EXPECT_TRUE(i >= 0 && i < c.weapons);
        }
        // The local collection dies at the end of this pass, so the popup must not keep its
        // address.
        offer->weaponCollection = nullptr;
    }
}

// B and C tie at 300; B comes first, so it takes the video cell at index 2. The others keep their
// drawn order in the coin cells: A in 0, C in 1.
TEST_F(WeaponScreensTest, TheMostExpensiveDrawnWeaponEarliestOfEqualPricesIsTheVideoCell) {
    CharacterWeaponCollection three;
    three.weaponDatas = {Priced("A", 100), Priced("B", 300), Priced("C", 300)};
    offer->weaponCollection = &three;
    offer->randomNumbers = {0, 1, 2};
    ASSERT_TRUE(offer->Show());
    ASSERT_EQ(offer->treasureItems.size(), 3u);
    EXPECT_EQ(offer->treasureItems[2]->data, &three.weaponDatas[1]);
    EXPECT_EQ(offer->treasureItems[2]->unlockType, TreasureUnlockType::Video);
    EXPECT_EQ(offer->treasureItems[0]->data, &three.weaponDatas[0]);
    EXPECT_EQ(offer->treasureItems[1]->data, &three.weaponDatas[2]);
    EXPECT_TRUE(offer->treasureItems[0]->buttonUnlockByCoin->gameObject()->activeSelf());
    EXPECT_FALSE(offer->treasureItems[0]->buttonUnlockByVideo->gameObject()->activeSelf());
    EXPECT_TRUE(offer->treasureItems[2]->buttonUnlockByVideo->gameObject()->activeSelf());
    offer->Hide();
    offer->weaponCollection = nullptr;
}

// Takes one cell from a refused to an accepted purchase. With one coin less than the price nothing
// may change, the pause included; with 5 more than the price, 5 remain, the weapon is filled to
// hitQty, time runs again and the chest is inactive.
TEST_F(WeaponScreensTest, TreasurePausesBuysWithEnoughCoinsOnlyAndResumesRemovingTheChest) {
    offer->randomNumbers = {0, 1, 2};
    ASSERT_TRUE(offer->Show());
    EXPECT_TRUE(offer->isShown());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    TreasureItem* cell = offer->treasureItems[0].get();
    WeaponData* bought = cell->data;
    ASSERT_NE(bought, nullptr);
    CoinHolder::SetCoin(bought->price - 1);
    cell->buttonUnlockByCoin->onClick.Invoke();
    EXPECT_TRUE(offer->isShown()) << "too few coins: nothing happens";
    EXPECT_EQ(CoinHolder::Coin(), bought->price - 1);
    EXPECT_EQ(bought->CurrentHit(), 0);
    EXPECT_EQ(Time::timeScale(), 0.0f);

    CoinHolder::SetCoin(bought->price + 5);
    cell->buttonUnlockByCoin->onClick.Invoke();
    EXPECT_FALSE(offer->isShown());
    EXPECT_EQ(CoinHolder::Coin(), 5);
    EXPECT_EQ(bought->CurrentHit(), bought->hitQty);
    EXPECT_EQ(carousel->PanelOf(bought), 1) << "the weapon joined the carousel";
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(chest->activeSelf()) << "one chest per level";
}

TEST_F(WeaponScreensTest, TreasureWithNothingToOfferNeverPausesAndTheVideoAndCloseControlsResume) {
    // An empty catalogue and no drawn indices leave nothing to show, so Show must return false
    // without stopping time.
    CharacterWeaponCollection none;
    offer->weaponCollection = &none;
    offer->randomNumbers.clear();
    EXPECT_FALSE(offer->Show());
    EXPECT_EQ(Time::timeScale(), 1.0f) << "no offer to lift a pause: none is made";
    offer->weaponCollection = nullptr;
    offer->randomNumbers = {0, 1, 2};
    ASSERT_TRUE(offer->Show());
    // The video cell: a watched video grants its weapon, closes and resumes.
    WeaponData* video = offer->treasureItems[2]->data;
    ASSERT_TRUE(AdManager::Instance()->IsRewardedAdReady());
    offer->treasureItems[2]->buttonUnlockByVideo->onClick.Invoke();
    StepSeconds(8.0f);
    EXPECT_EQ(video->CurrentHit(), video->hitQty);
    EXPECT_GE(Count("UnlockWeapon"), 1);
    EXPECT_FALSE(offer->isShown());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The close control is always there and lets the fight go on.
    ASSERT_TRUE(offer->Show());
    ASSERT_TRUE(offer->closeButton && offer->closeButton->gameObject()->activeInHierarchy());
    offer->closeButton->onClick.Invoke();
    EXPECT_FALSE(offer->isShown());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// ---- the booster wheel ----

class BoosterWheelTest : public WeaponScreensTest {
protected:
    // The collection is set before Init because the wheel builds its cards once, on its first
    // Build, and loads the stock catalogue only if none is set.
    void Offer(std::vector<BoosterData> cards) {
        catalogue.boosterDatas = std::move(cards);
        wheel->boosterCollection = &catalogue;
        wheel->Init([this] { ++hides; });
    }
    static BoosterData Card(BoosterType t, UnlockType u, int price = 0) {
        BoosterData d;
        d.boosterType = t;
        d.unlockType = u;
        d.price = price;
        d.boosterName = Nimbrel::Scripts::Application::BoosterTypeName(t);
        return d;
    }
    // Cards and selectedBooster point into this collection, so it lives in the fixture and must
    // not be refilled once the wheel is built from it.
    BoosterCollection catalogue;
    int hides = 0;
};

TEST_F(BoosterWheelTest, DecliningStartsTheFightAndRaisesFightStartedOnce) {
    Offer({Card(BoosterType::SuperSpeed, UnlockType::Video), Card(BoosterType::SuperShield, UnlockType::Coin, 10)});
    EXPECT_TRUE(wheel->gameObject()->activeSelf());
    EXPECT_EQ(wheel->boosterItemUIs.size(), 2u);
    wheel->buttonLose->onClick.Invoke();
    // Called directly, past the button: Hide's own latch must stop the second close, so both
    // counters stay at 1.
    wheel->OnButtonLoseClicked(); // a second press: nothing more
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(fightsStarted, 1);
    EXPECT_FALSE(wheel->gameObject()->activeSelf());
    EXPECT_FALSE(config->haveSpeedUp || config->haveShield);
}

TEST_F(BoosterWheelTest, OnlyTheFirstRestChoosesTheCard) {
    Offer({Card(BoosterType::SuperValue, UnlockType::Free), Card(BoosterType::SuperSpeed, UnlockType::Free)});
    // Calls the handler as the scroll would, without spinning. Card 0 wins, so the free SuperValue
    // is applied after the pay delay and SuperSpeed at index 1 is not.
    wheel->OnCentered(0, 0);
    wheel->OnCentered(1, 1); // the view settling again
    EXPECT_EQ(wheel->selectedBooster, &catalogue.boosterDatas[0]);
    StepSeconds(1.2f);
    EXPECT_TRUE(config->isDoubleFood);
    EXPECT_FALSE(config->haveSpeedUp);
    EXPECT_EQ(fightsStarted, 1) << "a free card grants and closes";
}

TEST_F(BoosterWheelTest, EachCardPaysItsWayAndAppliesItsBoosterThroughTheMatch) {
    struct Case {
        BoosterData card;
        int coins;        // balance before paying
        bool granted;
        int coinsAfter;
    };
    const Case cases[] = {
        {Card(BoosterType::SuperShield, UnlockType::Coin, 150), 149, false, 149}, // short: closes, no booster
        {Card(BoosterType::SuperShield, UnlockType::Coin, 150), 150, true, 0},
        {Card(BoosterType::SuperSpeed, UnlockType::Free), 0, true, 0},
        {Card(BoosterType::SuperValue, UnlockType::Coin, 100), 300, true, 200},
        {Card(BoosterType::SuperCoin, UnlockType::Free), 7, true, 3007},
    };
    for (const Case& c : cases) {
        // The match and the wheel are shared by the passes, so the flags, the choice and the
        // granted type are reset; otherwise an earlier grant could pass for this one.
        config->haveShield = config->haveSpeedUp = config->isDoubleFood = false;
        wheel->isSelected = false;
        wheel->selectedBooster = &c.card;
        CoinHolder::SetCoin(c.coins);
        wheel->granted = BoosterType::None;
        wheel->BuyBooster();
        StepSeconds(2.0f);
        // SuperCoin sets no match flag; its sign is the balance, here 7 + 3000 = 3007.
        const bool got = c.card.boosterType == BoosterType::SuperShield   ? config->haveShield
                         : c.card.boosterType == BoosterType::SuperSpeed  ? config->haveSpeedUp
                         : c.card.boosterType == BoosterType::SuperValue  ? config->isDoubleFood
                         : c.card.boosterType == BoosterType::SuperCoin   ? CoinHolder::Coin() == c.coins + BoosterList::kSuperCoin
                                                                          : false;
        EXPECT_EQ(got, c.granted) << c.card.boosterName << " with " << c.coins;
        EXPECT_EQ(CoinHolder::Coin(), c.coinsAfter) << c.card.boosterName;
        EXPECT_EQ(wheel->granted, c.granted ? c.card.boosterType : BoosterType::None) << c.card.boosterName;
    }
}

// Sets the choice directly and skips the spin. The wheel names the placement "Booster_" plus the
// booster's type name, hence the text searched for in the analytics.
TEST_F(BoosterWheelTest, AVideoCardGrantsOnlyAWatchedVideoUnderItsPlacement) {
    Offer({Card(BoosterType::SuperSpeed, UnlockType::Video)});
    ASSERT_TRUE(AdManager::Instance()->IsRewardedAdReady());
    wheel->selectedBooster = &catalogue.boosterDatas[0];
    wheel->BuyBooster();
    StepSeconds(8.0f); // the video plays out
    EXPECT_TRUE(config->haveSpeedUp);
    EXPECT_EQ(fightsStarted, 1);
    EXPECT_GE(Count("Booster_SuperSpeed"), 1);
}

// Init finds no cards and goes straight to Hide, so the callback and FightStarted still come once
// each and the match is not left waiting.
TEST_F(BoosterWheelTest, AnEmptyCatalogueShowsNoWheelAndTheFightStarts) {
    Offer({});
    EXPECT_FALSE(wheel->gameObject()->activeSelf());
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(fightsStarted, 1);
}

TEST_F(BoosterWheelTest, TheMenuOffersTheWheelFromTheSecondFightOn) {
    struct Case {
        int display;
        bool wheel;
    } cases[] = {{0, false}, {1, true}};
    // The pass with the wheel comes last: closing latches the wheel, and a further pass could not
    // see it close again.
    for (const Case& c : cases) {
        DataController::SetCurrentLevelDisplay(c.display);
        auto* menu = GameObject::Create("Menu")->AddComponent<MenuController>();
        menu->listBooster = wheel;
        int started = 0;
        menu->onHideAllDone.AddListener([&started] { ++started; });
        fightsStarted = 0;
        menu->DisableUI();
        // With display 0 the menu finishes at once; with 1 it hands over to the wheel and finishes
        // only when that closes.
        EXPECT_EQ(started, c.wheel ? 0 : 1) << c.display;
        EXPECT_EQ(wheel->gameObject()->activeSelf(), c.wheel) << c.display;
        EXPECT_EQ(fightsStarted, 0) << "no FightStarted before the wheel closes";
        if (c.wheel) {
            wheel->OnButtonLoseClicked();
            EXPECT_EQ(started, 1);
            EXPECT_EQ(fightsStarted, 1);
        }
        Object::Destroy(menu->gameObject());
        Step();
    }
}

} // namespace
