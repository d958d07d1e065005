// Every screen of the real game walked with the keys alone: the arrows move the focus frame onto
// each control a player needs, Enter presses it and Escape goes back, with no pointer at all.
#include "collection/AnimalData.h"
#include "collection/AnimalSelectUI.h"
#include "collection/AnimalsTable.h"
#include "collection/AnimalsList.h"
#include "collection/ItemMergeUI.h"
#include "collection/MergeListUI.h"
#include "collection/PetScreen.h"
#include "collection/SwipeControl.h"
#include "persistence/DataController.h"
#include "progression/CoinHolder.h"
#include "progression/OutfitCollection.h"
#include "progression/OutfitManager.h"
#include "ui/MenuController.h"
#include "ui/PausePanel.h"
#include "ui/progression/ItemOutfitUi.h"
#include "ui/progression/OutfitPopup.h"
#include "ui/progression/StatsButton.h"
#include "tests/content/game/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

#include <functional>

using namespace engine;
using OutfitManager = Nimbrel::Application::Manager::OutfitManager;

namespace {

using gametest::Shown;

// Drives the menu, the pet screen and the pause panel by key presses and checks each press by its
// effect on the game's state. The fixture brings up a first menu and marks the tutorials as seen;
// a test then writes the level, coins or unlocked animals it needs and calls Load, so that a new
// menu starts from that state. From there FocusByKeys moves the focus to a control and Enter
// presses it. Pointers to scene objects hold only until the next load, so they are looked up again
// after each one.
class KeysWalkTest : public gametest::GameTest {
protected:
    void SetUp() override {
        OutfitManager::Reset(); // the outfit catalogue is loaded again for this run's assets
        GameTest::SetUp();
        ASSERT_TRUE(StepUntil(MenuUp, 15.0f)) << "the main menu never came up";
        // A returning player: no tutorial takes the keys.
        DataController::SetIsShowTutorials(true);
        // These flags are written when the first menu is already up, so the tests count on the
        // menu that Load starts next.
        DataController::SetIsShowTutorialWeapon(true);
        DataController::SetIsShowTutorialsPet(true);
        DataController::SetIsShowTutorialsStats(true);
        Prefs::SetInt("is_show_tutorials", 1);
    }
    void TearDown() override {
        // This mirrors SetUp: the game goes down before the catalogue is dropped, so the reset
        // does not happen under a running scene.
        GameTest::TearDown();
        OutfitManager::Reset(); // it points into this run's assets
    }
    void Load() {
        SceneManager::LoadSceneImmediate("Gameplay");
        ASSERT_TRUE(StepUntil(MenuUp, 5.0f));
        StepSeconds(1.5f); // the fade-in takes the taps, and the keys with them
    }
    /// The menu loaded, PETS reached by the arrows and pressed with Enter.
    PetScreen* OpenPetScreenByKeys() {
        // ASSERT macros need a function that returns void, so this one reports a failed walk as
        // null and leaves the assert to its caller.
        Load();
        if (!FocusByKeys(Sel(MenuController::Manager->petdexButton.get()))) return nullptr;
        Press(KeyCode::Return);
        StepSeconds(0.5f);
        return PetScreen::Current.get();
    }
    // The object's name alone is not enough: a toggle with the same name under a PausePanel is
    // passed over, which leaves the one in the menu's settings. Null means there is none.
    static Toggle* SoundToggle() {
        for (Toggle* t : Object::FindObjectsOfType<Toggle>(true))
            if (t->gameObject()->name() == "SOUND Toggle" && t->GetComponentInParent<PausePanel>(true) == nullptr) return t;
        return nullptr;
    }
    // Returns the first button whose object has exactly this name, or null. The caller checks for
    // null before it moves the focus there.
    static Button* NamedButton(const char* name) {
        for (Button* b : Object::FindObjectsOfType<Button>())
            if (b->gameObject()->name() == name) return b;
        return nullptr;
    }
};

TEST_F(KeysWalkTest, EveryMenuScreenOpensPressesAndClosesWithKeysAlone) {
    // The steps are functions, not stored pointers, because the table is built before the loop
    // loads a new scene for each case. A control looked up here would belong to a menu that is
    // gone by the time it is used.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::function<Selectable*()> entry;
        std::function<bool()> open;
        /// The control inside to press, and what the press must have done.
        std::function<Selectable*()> control;
        // Compares the present state with what setUp or control left behind, so it has a meaning
        // only after control has run.
        std::function<bool()> pressed;
    };
    // The lambdas hold these two by reference: control writes the value before the press and
    // pressed reads it afterwards. They must outlive the table.
    bool soundBefore = false;
    std::string outfitBefore;
    const Case cases[] = {
        {"settings", [] {}, [] { return NamedButton("Settings"); },
         [] { return Shown(SoundToggle()); },
         [&soundBefore]() -> Selectable* {
             // The state is read just before the press, so the test works whether the sound starts
             // on or off; Enter only has to flip it.
             soundBefore = SoundToggle()->isOn();
             return SoundToggle();
         },
         [&soundBefore] { return SoundToggle()->isOn() != soundBefore; }},
        {"stats",
         [] {
             // The coins are there to be spent: a press that costs 500 would leave 99500, and
             // pressed accepts any sum below 100000.
             DataController::SetCurrentLevelDisplay(3);
             CoinHolder::SetCoin(100000);
         },
         [] { return Sel(MenuController::Manager->buttonLevelup.get()); },
         [] { return MenuController::Manager->levelUpPopup && MenuController::Manager->levelUpPopup->activeInHierarchy(); },
         []() -> Selectable* {
             // A button can be on screen and still be out of the focus's reach, so both are asked
             // before one is chosen.
             for (StatsButton* b : Object::FindObjectsOfType<StatsButton>())
                 if (Shown(b->button.get()) && FocusNavigator::Reachable(b->button.get())) return b->button.get();
             return nullptr;
         },
         [] { return CoinHolder::Coin() < 100000; }},
        {"outfit chooser",
         [] {
             // Unlocks one more outfit so that the chooser has something to change to. With
             // nothing left to unlock the result is null and the step does nothing.
             if (const auto* next = OutfitManager::GetNextUnlockableOutfitData()) next->Unlock();
         },
         [] { return Sel(MenuController::Manager->outfitButton.get()); },
         [] { return Shown(MenuController::Manager->outfitPopup.get()); },
         [&outfitBefore]() -> Selectable* {
             // Remembers the current outfit and then picks an item with another name, since
             // pressing the current one would change nothing and pressed could not tell.
             outfitBefore = OutfitManager::currentOutfit();
             for (ItemOutfitUi* item : Object::FindObjectsOfType<ItemOutfitUi>())
                 if (item->data && item->data->name != outfitBefore && Shown(item->button.get())) return item->button.get();
             return nullptr;
         },
         [&outfitBefore] { return OutfitManager::currentOutfit() != outfitBefore; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state has to be written before Load, as the new menu starts from it. The entry is
        // looked up after Load for the same reason.
        c.setUp();
        Load();
        Selectable* entry = c.entry();
        ASSERT_TRUE(entry && Shown(entry)) << "no entry on the menu";
        ASSERT_TRUE(FocusByKeys(entry));
        Press(KeyCode::Return);
        StepSeconds(0.5f);
        ASSERT_TRUE(c.open()) << "Enter on the focused entry opens the screen";
        // With no focus, Enter on the menu starts the match. A menu that is hiding here would mean
        // one press did both jobs.
        EXPECT_TRUE(MenuController::Manager->playButton && !MenuController::Manager->isHiding())
            << "Enter pressed the focused entry only, not PLAY's shortcut";

        // This call also records the value that pressed compares with, so it must come before
        // Enter.
        Selectable* control = c.control();
        ASSERT_NE(control, nullptr) << "no control to press on the screen";
        ASSERT_TRUE(FocusByKeys(control));
        Press(KeyCode::Return);
        StepSeconds(0.3f);
        EXPECT_TRUE(c.pressed()) << "Enter pressed the focused control";

        Press(KeyCode::Escape);
        StepSeconds(0.6f);
        // Asks the same question as before the control was pressed, now expecting no, so each case
        // also proves that its screen can be left.
        EXPECT_FALSE(c.open()) << "Escape goes back";
        EXPECT_TRUE(MenuUp()) << "to the menu";
    }
}

TEST_F(KeysWalkTest, PetCellsTabsAndLabCellsAreReachedAndPressedByKeys) {
    DataController::SetCurrentLevel(4); // past the first-time pet and merge sequences
    DataController::SetCurrentLevelDisplay(4);
    // Both animals must be owned before the screen opens, because one is chosen as the pet and
    // both are put into the lab.
    for (const char* n : {"tiger", "peacock"}) AnimalData::GetAnimals(n)->Unlock();
    CoinHolder::SetCoin(0);
    PetScreen* screen = OpenPetScreenByKeys();
    ASSERT_TRUE(screen && Shown(screen)) << "Enter on the focused PETS opens the pet screen";

    ASSERT_TRUE(FocusByKeys(Sel(screen->animalsList->FindEntry("peacock"))));
    Press(KeyCode::Return);
    EXPECT_EQ(DataController::CurrentPet(), "peacock");

    ASSERT_TRUE(FocusByKeys(screen->tabs[PetScreen::Lab].get()));
    Press(KeyCode::Return);
    StepSeconds(0.3f);
    MergeListUI* lab = screen->mergeList.get();
    ASSERT_TRUE(Shown(lab));
    // The order of this list matters: the first cell pressed becomes partOne and the second
    // partTwo, which the checks below rely on.
    for (const char* n : {"tiger", "peacock"}) {
        ASSERT_TRUE(FocusByKeys(lab->FindCell(n)->toggle.get())) << n;
        Press(KeyCode::Return);
    }
    EXPECT_EQ(lab->partOne, AnimalData::GetAnimals("tiger"));
    EXPECT_EQ(lab->partTwo, AnimalData::GetAnimals("peacock"));

    // A single Escape is expected to leave the whole pet screen from the lab tab, without a stop
    // at the list of pets.
    Press(KeyCode::Escape);
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown(screen));
    EXPECT_TRUE(MenuUp());
}

TEST_F(KeysWalkTest, ThePetListTurnsItsPageWhenTheFocusWalksOffItsSide) {
    DataController::SetCurrentLevel(8); // before the rating panel's first milestone
    DataController::SetCurrentLevelDisplay(8);
    // Unlocks the animals of all tables, so that the list is longer than one page and there is a
    // side to walk off.
    for (const AnimalsTable* t : AnimalsTable::All()) // more than a page of owned animals
        for (AnimalData* a : t->animals) a->Unlock();
    PetScreen* screen = OpenPetScreenByKeys();
    ASSERT_TRUE(screen && Shown(screen)) << "Enter on the focused PETS opens the pet screen";
    Tessaly::UI::SwipeControl* strip = screen->animalsList->swipeControl.get();
    ASSERT_NE(strip, nullptr);
    ASSERT_GT(strip->lengthPage, 1) << "more than one page of animals";
    const int page = strip->currentPageIndex();
    const Selectable* first = nullptr;
    // Stops at the press that turns the page, or after six. Starting on page 0, the loop ends as
    // soon as the index reads 1; if it still reads 0 after six presses, the check below fails.
    for (int i = 0; i < 6 && strip->currentPageIndex() == page; ++i) {
        Press(KeyCode::RightArrow);
        if (!first) first = FocusNavigator::focused();
    }
    ASSERT_NE(first, nullptr);
    // An exact match, so a jump of two pages fails as well as no turn at all.
    EXPECT_EQ(strip->currentPageIndex(), page + 1) << "walking right past the last column turns the page";
    // Gives the strip time to settle, so the focus and its frame are judged at rest and not
    // halfway through the turn.
    StepSeconds(0.8f);
    const Selectable* f = FocusNavigator::focused();
    ASSERT_NE(f, nullptr) << "the focus stays in the strip";
    EXPECT_TRUE(FocusNavigator::Reachable(f));
    EXPECT_TRUE(FrameAround(f));
}

TEST_F(KeysWalkTest, ThePausePanelsRestartAndMenuAreReachedByKeys) {
    Load();
    // Nothing has been focused since the load, so Enter acts as PLAY's shortcut.
    Press(KeyCode::Return);
    ASSERT_TRUE(StepUntil(PausePanel::FightIsLive, 5.0f)) << "Enter on the menu plays";
    StepSeconds(GameConfig::kStartDelay + 0.2f);
    Press(KeyCode::UpArrow);
    EXPECT_EQ(FocusNavigator::focused(), nullptr) << "in a fight the arrows steer the hero, no focus";
    Step(2);

    struct Case {
        const char* name;
        // A pointer to member names the button without tying it to one panel. Restarting replaces
        // the scene, so the button is taken from whichever panel is current in that pass.
        Ref<Button> PausePanel::*button;
        bool toMenu;
    } cases[] = {{"restart", &PausePanel::restartButton, false}, {"menu", &PausePanel::menuButton, true}};
    // Restart comes first because it leads into another fight, which the menu case needs. The
    // other way round there would be no fight left to pause.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StepUntil(PausePanel::FightIsLive, 8.0f));
        StepSeconds(GameConfig::kStartDelay + 1.5f); // the start delay and a restart's fade-in
        ASSERT_TRUE(PausePanel::FightIsLive());
        Press(KeyCode::Escape);
        PausePanel* pause = PausePanel::Manager.get();
        ASSERT_TRUE(pause && pause->isOpen());
        ASSERT_TRUE(FocusByKeys((pause->*c.button).get()));
        Press(KeyCode::Return);
        // The two buttons end in opposite places: one must bring the menu up, the other a live
        // fight.
        if (c.toMenu) EXPECT_TRUE(StepUntil(MenuUp, 5.0f)) << "MENU leaves the fight";
        else EXPECT_TRUE(StepUntil(PausePanel::FightIsLive, 5.0f)) << "RESTART plays the level again";
    }
}

} // namespace
