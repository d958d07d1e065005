// The arena HUD (result panels, tutorials, labels, stick) and the main menu's hand-over to the match.
#include "battle/fighters/Character.h"
#include "ui/EnemyLeftLabel.h"
#include "battle/match/GameConfig.h"
#include "battle/levels/LevelData.h"
#include "ui/LosePanel.h"
#include "ui/MenuController.h"
#include "battle/match/Slow.h"
#include "ui/RepositionableJoystick.h"
#include "engine/input/Screen.h"
#include "engine/ui/Image.h"
#include "ui/TutorialControls.h"
#include "ui/UIManager.h"
#include "ui/WinPanel.h"
#include "content/game/ArenaUiPrefabs.h"
#include "persistence/DataController.h"
#include "progression/OutfitManager.h"
#include "tests/engine/ui/UiFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Joystick.h"

#include <string>

using namespace engine;
using Nimbrel::Application::Manager::OutfitManager;

namespace {

// Builds the HUD or the menu from its registered prefab and runs real frames on it. The HUD is
// given a pointer to `table`, so the table must outlive the HUDs a test makes.
class HudMenuTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        OutfitManager::Reset();
        // Hud and Menu look their prefabs up by name, so registration has to come first.
        content::RegisterArenaUiPrefabs();
        // 40 rows whose rewards name their row: Reward 1000 + i, FailReward 100 + i.
        for (int i = 0; i < 40; ++i) {
            LevelData::Data d;
            d.Reward = 1000 + i;
            d.FailReward = 100 + i;
            table.data.push_back(d);
        }
    }
    void TearDown() override {
        // A tutorial sets the time scale to 0. Without this, a test that ends early would leave
        // the next one frozen.
        Time::SetTimeScale(1.0f);
        UiTest::TearDown();
    }

    // The table is set between Instantiate and the first frame because Start runs in that frame. A
    // HUD that reaches Start without a table takes the level asset instead, as a test below shows.
    UIManager* Hud() {
        GameObject* go = Object::Instantiate(Prefab::Find("UI/HUD"));
        auto* ui = go->GetComponent<UIManager>();
        ui->levelData = &table;
        Step(); // Start
        return ui;
    }
    MenuController* Menu() {
        GameObject* go = Object::Instantiate(Prefab::Find("UI/Main Menu"));
        auto* menu = go->GetComponent<MenuController>();
        Step(); // Start
        return menu;
    }
    // A frame follows the request, so the old object is gone before the test builds another or
    // checks what remains.
    void Destroy(Component* c) {
        Object::Destroy(c->gameObject());
        Step();
    }
    // A missing object counts as inactive, so a button that was never made and one that is hidden
    // read the same.
    static bool Active(const GameObject* go) { return go && go->activeSelf(); }

    LevelData table;
};

TEST_F(HudMenuTest, ResultPanelsOfferTheClampedRowOfTheShownLevel) {
    // `row` is `display` held to the last index. The table has rows 0 to 39, so display 60 gives
    // row 39: 1039 coins for a win and 139 for a loss.
    struct Case {
        int display;
        int row;
    };
    const Case cases[] = {{0, 0}, {5, 5}, {39, 39}, {60, 39}};
    for (const Case& c : cases) {
        SCOPED_TRACE("display " + std::to_string(c.display));
        DataController::SetCurrentLevelDisplay(c.display);

        UIManager* ui = Hud();
        ui->ShowWin();
        EXPECT_TRUE(ui->winPanel->gameObject()->activeInHierarchy());
        EXPECT_FALSE(ui->losePanel->gameObject()->activeSelf());
        EXPECT_EQ(ui->winPanel->coinText->text(), "<sprite=0> " + std::to_string(1000 + c.row));
        EXPECT_FALSE(ui->levelLabel->gameObject()->activeSelf());
        EXPECT_FALSE(ui->enemyLeft->gameObject()->activeSelf());
        Destroy(ui);

        // The loss is shown on a fresh HUD, so the win panel checked as hidden was not left open
        // by ShowWin.
        ui = Hud();
        ui->ShowFail();
        EXPECT_TRUE(ui->losePanel->gameObject()->activeInHierarchy());
        EXPECT_FALSE(ui->winPanel->gameObject()->activeSelf());
        EXPECT_EQ(ui->losePanel->coinText->text(), "<sprite=0> " + std::to_string(100 + c.row));
        EXPECT_FALSE(ui->levelLabel->gameObject()->activeSelf());
        Destroy(ui);
    }
}

TEST_F(HudMenuTest, AHudWithoutATableTakesTheLevelAsset) {
    const LevelData* asset = Resources::Load<LevelData>("Level Data");
    ASSERT_TRUE(asset && asset->Length() > 0);
    // Five past the row count, to force the clamp. With ten rows the display would be 15 and the
    // expected row 9.
    DataController::SetCurrentLevelDisplay(asset->Length() + 5);
    // Built without Hud(), which would fill in levelData and hide the fallback.
    auto* ui = Object::Instantiate(Prefab::Find("UI/HUD"))->GetComponent<UIManager>();
    Step();
    ui->ShowFail();
    EXPECT_EQ(ui->losePanel->coinText->text(),
              "<sprite=0> " + std::to_string((*asset)[asset->Length() - 1].FailReward));
}

TEST_F(HudMenuTest, TutorialsFreezeTheGameUntilATapAnywhere) {
    // Pointers to members let one loop drive both tutorials: `show` opens the panel, `panel` finds
    // it on the HUD, and `seen` reads the stored flag.
    struct Case {
        const char* name;
        void (UIManager::*show)();
        Ref<GameObject> UIManager::*panel;
        bool (*seen)();
        bool seenWhenShown; // the weapon tutorial counts as seen as soon as it shows
    };
    const Case cases[] = {
        {"controls", &UIManager::ShowTutorials, &UIManager::panelTutorials, &DataController::IsShowTutorials, false},
        {"weapon", &UIManager::ShowTutorialWeapon, &UIManager::panelTutorialWeapon, &DataController::IsShowTutorialWeapon,
         true},
    };
    GameObject::Create("Slow")->AddComponent<Slow>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIManager* ui = Hud();
        GameObject* panel = (ui->*c.panel).get();
        ASSERT_FALSE(Active(panel));

        (ui->*c.show)();
        // Step passes its own frame time, so frames go on running while the time scale is 0.
        Step(5);
        EXPECT_TRUE(Active(panel));
        EXPECT_EQ(Time::timeScale(), 0.0f);
        // The controls tutorial must still be unseen here, since it is marked only when closed;
        // the weapon tutorial is already marked.
        EXPECT_EQ(c.seen(), c.seenWhenShown);

        Tap({900, 300}); // away from the card: the whole screen closes it
        EXPECT_FALSE(Active(panel));
        EXPECT_TRUE(c.seen());
        // The game is given a few frames to resume after the tap; the time scale is not expected
        // back at once.
        Step(5);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        Destroy(ui);
    }
}

TEST_F(HudMenuTest, TheControlsTutorialNamesTheDeviceInUseAndAMoveStartsTheFight) {
    GameObject::Create("Slow")->AddComponent<Slow>();
    // `press` moves with one device and `release` lets go of it. The card must then name that
    // device and drop the hand, which belongs to the touch wording.
    struct Case {
        const char* name;
        void (*press)();
        void (*release)();
        const char* text;
        bool hand;
    } cases[] = {
        {"keys", [] { InputInjector::KeyDown(KeyCode::W); }, [] { InputInjector::KeyUp(KeyCode::W); },
         TutorialControls::kKeyboardText, false},
        {"pad", [] { InputInjector::GamepadStick({0, 1}); }, [] { InputInjector::GamepadStick({0, 0}); },
         TutorialControls::kGamepadText, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIManager* ui = Hud();
        GameObject* panel = ui->panelTutorials.get();
        // The second row shows the card again although the first has already marked it as seen:
        // ShowTutorials itself does not check the flag.
        ui->ShowTutorials();
        Step(2);
        ASSERT_TRUE(Active(panel));
        auto* controls = panel->GetComponent<TutorialControls>();
        ASSERT_NE(controls, nullptr);
        c.press();
        Step(2);
        // The move has already closed the card, but closing only deactivates the panel, so its
        // text and hand can still be read.
        EXPECT_EQ(controls->message->text(), c.text);
        EXPECT_EQ(controls->hand->activeSelf(), c.hand);
        EXPECT_FALSE(Active(panel)) << "the move itself closes the card";
        EXPECT_TRUE(DataController::IsShowTutorials());
        // Let go before the next row, or the held input would act on the next HUD and close its
        // card too.
        c.release();
        Step(5);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        Destroy(ui);
    }
    // A tap brings the touch words and the hand back.
    Tap({900, 300});
    // The tap came before this HUD existed, so the device last used is remembered outside the HUD.
    UIManager* ui = Hud();
    ui->ShowTutorials();
    Step(2);
    auto* controls = ui->panelTutorials->GetComponent<TutorialControls>();
    EXPECT_EQ(controls->message->text(), std::string(TutorialControls::kPointerText));
    EXPECT_TRUE(controls->hand->activeSelf());
}

TEST_F(HudMenuTest, LevelLabelsShowTheNextLevelAndTheStickWaitsForTheMatch) {
    for (int display : {0, 4}) {
        SCOPED_TRACE(display);
        DataController::SetCurrentLevelDisplay(display);
        // The stored number counts from 0 and the label from 1: display 4 reads "Level 5". The HUD
        // and the menu must agree on it.
        const std::string label = "Level " + std::to_string(display + 1);
        UIManager* ui = Hud();
        EXPECT_EQ(ui->levelLabel->text(), label);
        // The stick is made with the HUD but stays inactive until ShowJoystick.
        EXPECT_FALSE(ui->GetJoystick()->gameObject()->activeSelf());
        ui->ShowJoystick();
        EXPECT_TRUE(ui->GetJoystick()->gameObject()->activeSelf());
        MenuController* menu = Menu();
        EXPECT_EQ(menu->levelLabel->text(), label);
        Destroy(ui);
        Destroy(menu);
    }
}

TEST_F(HudMenuTest, StickRecentresUnderTheFingerAndTheKeysDriveIt) {
    UIManager* ui = Hud();
    ui->ShowJoystick();
    Joystick* stick = ui->GetJoystick();
    // Counts releases from both sources: the finger brings it to 1 and the D key to 2.
    int ups = 0;
    stick->onPointerUp.AddListener([&ups] { ++ups; });

    const Vec2 finger{300, 700};
    InputInjector::PointerDown(finger);
    Step(2);
    // The press lands away from the stick's resting place, and the ring's centre must move to
    // within a pixel of the finger.
    const Vec2 ring = Center(stick->background());
    EXPECT_NEAR(ring.x, finger.x, 1.0f);
    EXPECT_NEAR(ring.y, finger.y, 1.0f);
    InputInjector::PointerUp(finger);
    Step(2);
    EXPECT_EQ(ups, 1);

    InputInjector::KeyDown(KeyCode::D);
    Step(2);
    EXPECT_GT(stick->Horizontal(), 0.5f);
    InputInjector::KeyUp(KeyCode::D);
    Step(2);
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_EQ(ups, 2) << "releasing the keys releases the stick";
}

TEST_F(HudMenuTest, TheStickShowsOnlyWhileHeldAndReachesNinetyPixelsPer1080) {
    UIManager* ui = Hud();
    ui->ShowJoystick();
    Step();
    // The HUD returns the base type. The cast gives null if the prefab holds another kind of
    // stick, and the test stops there.
    auto* stick = dynamic_cast<::RepositionableJoystick*>(ui->GetJoystick());
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(::RepositionableJoystick::instance.get(), stick);
    // The reach grows with screen width: 90 pixels at 1080, 45 at 540. The 200-pixel drag below
    // goes past it on any screen narrower than 2400 pixels.
    EXPECT_NEAR(stick->maxRange(), Screen::width() * 90.0f / 1080.0f, 1e-3f);
    // Visibility is read from the Image's enabled flag, not from the active state of its object.
    auto shown = [stick] { return stick->background()->gameObject()->GetComponent<Image>()->enabled(); };
    int drags = 0, ends = 0;
    stick->OnDragAction.AddListener([&drags] { ++drags; });
    stick->OnEndDragAction.AddListener([&ends] { ++ends; });
    EXPECT_FALSE(shown()) << "invisible while idle";
    const Vec2 finger{300, 700};
    InputInjector::PointerDown(finger);
    Step();
    // A larger y means up, so this drag must read as Vertical +1, capped at 1 although the finger
    // went further.
    InputInjector::PointerMove(finger + Vec2(0, 200));
    Step(2);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(stick->isDrag);
    // The number of drag events depends on the frames run, so at least one is asked for; the end
    // must come exactly once.
    EXPECT_GE(drags, 1);
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-3f) << "200 px is past the reach";
    InputInjector::PointerUp(finger + Vec2(0, 200));
    Step(2);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(stick->isDrag);
    EXPECT_EQ(ends, 1);
    InputInjector::KeyDown(KeyCode::W);
    Step(2);
    EXPECT_TRUE(shown()) << "the keys show it too";
    InputInjector::KeyUp(KeyCode::W);
    Step(2);
    EXPECT_FALSE(shown());
}

TEST_F(HudMenuTest, EnemiesLeftCountsAtOnceAndFollowsKillsAndArrivals) {
    auto* config = GameObject::Create("Match")->AddComponent<GameConfig>();
    Character* enemies[3];
    // The loop variable is a reference to the pointer, so the assignment inside fills the array.
    for (Character*& e : enemies) {
        GameObject* go = GameObject::Create("Enemy");
        go->SetActive(false); // a bare registration: no fighter behaviour runs
        e = go->AddComponent<Character>();
        e->isEnemy = true;
        config->AddEnemy(e);
    }
    UIManager* ui = Hud();
    Step(2);
    EXPECT_EQ(ui->enemyLeft->text(), "Enemies left: 3") << "counted from the first frame";
    StepSeconds(1.2f); // subscribed to kills by now

    // No frame runs between the kill and the check, so the label has to change within the call
    // itself. That needs the subscription waited for above.
    GameConfig::InvokeKill(enemies[0]);
    EXPECT_EQ(ui->enemyLeft->text(), "Enemies left: 2");

    // Play pressed after the first count: the level's enemies arrive later and are counted.
    GameObject* late = GameObject::Create("Late Enemy");
    late->SetActive(false);
    Character* arrival = late->AddComponent<Character>();
    arrival->isEnemy = true;
    config->AddEnemy(arrival);
    // An arrival raises no kill, so the label needs a frame to pick it up.
    Step();
    EXPECT_EQ(ui->enemyLeft->text(), "Enemies left: 3");
    GameConfig::InvokeKill(arrival);

    Destroy(ui);
    GameConfig::InvokeKill(enemies[1]); // the label is gone: nothing may write to it
    // Four enemies were registered and three killed, the last after the HUD was destroyed. The
    // match's own count goes on without the label and ends at 1.
    EXPECT_EQ(config->TotalEnemy(), 1);
}

TEST_F(HudMenuTest, EntryButtonsFollowLevelsAndOutfits) {
    {
        // This part has to run before the two screens are registered below, because it checks that
        // their buttons are not made without them.
        MenuController* bare = Menu();
        EXPECT_EQ(bare->petdexButton.get(), nullptr) << "no entry without its screen";
        EXPECT_EQ(bare->buildButton.get(), nullptr);
        EXPECT_NE(bare->levelupButton.get(), nullptr) << "the stats and outfit screens exist";
        EXPECT_NE(bare->outfitButton.get(), nullptr);
        Destroy(bare);
    }
    for (const char* screen : {"UI/Pet Book", "UI/Build"})
        Prefab::Register(screen, [] { return GameObject::Create("Screen"); });
    // The first-time pet and merge sequences show their own copy of PETS: done here.
    DataController::SetIsShowTutorialsPet(true);
    Prefs::SetInt("animals_unlock_tiger_x_peacock", 1);
    // Crosses displays 0 to 2 with one or two outfits. The level-up button shows from display 1,
    // the petdex button from display 2, and the outfit button only with a second outfit, whatever
    // the level.
    struct Case {
        int display;
        int outfits;
        bool levelup, petdex, outfit;
    };
    const Case cases[] = {
        {0, 1, false, false, false}, {1, 1, true, false, false}, {2, 1, true, true, false},
        {0, 2, false, false, true},  {1, 2, true, false, true},  {2, 2, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("display " + std::to_string(c.display) + ", outfits " + std::to_string(c.outfits));
        DataController::SetCurrentLevelDisplay(c.display);
        // Knight is the second outfit: 1 makes two owned, and 0 leaves just Default.
        Prefs::SetInt("outfit_Knight", c.outfits > 1 ? 1 : 0); // Default is always owned
        // Confirms the set-up before the menu is built, so a wrong count is not mistaken for a
        // wrong button.
        ASSERT_EQ(OutfitManager::GetUnlockedOutfitQty(), c.outfits);
        MenuController* menu = Menu();
        EXPECT_EQ(Active(menu->levelupButton.get()), c.levelup);
        EXPECT_EQ(Active(menu->petdexButton.get()), c.petdex);
        // Holds for a missing button as well as a hidden one, since Active accepts null.
        EXPECT_FALSE(Active(menu->buildButton.get())) << "no animal tables yet";
        EXPECT_EQ(Active(menu->outfitButton.get()), c.outfit);
        Destroy(menu);
    }
}

TEST_F(HudMenuTest, HandOverFiresOnceAfterTheMenuHasGone) {
    for (int display : {0, 3}) {
        SCOPED_TRACE(display);
        DataController::SetCurrentLevelDisplay(display);
        MenuController* menu = Menu();
        int done = 0;
        menu->onHideAllDone.AddListener([&done] { ++done; });

        menu->HideAllUI();
        // 0.2 seconds falls inside the hide animation: the menu is still active and partly faded,
        // and the event must not have fired.
        StepSeconds(0.2f);
        EXPECT_EQ(done, 0) << "still animating";
        EXPECT_TRUE(menu->gameObject()->activeSelf());
        EXPECT_LT(menu->canvasGroup->alpha(), 1.0f);
        // This press must neither start the animation again nor queue a second event. After 0.7
        // seconds in all, the count is exactly 1.
        menu->HideAllUI(); // a second press while hiding
        StepSeconds(0.5f);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(menu->gameObject()->activeSelf());
        // With the menu already hidden, neither call may fire the event again, so the count stays
        // at 1.
        menu->HideAllUI();
        menu->DisableUI();
        StepSeconds(0.5f);
        EXPECT_EQ(done, 1);
        Destroy(menu);
    }
}

TEST_F(HudMenuTest, PlayStartsTheMatchFromATapOrTheKeyboard) {
    struct Case {
        const char* name;
        // Each press is given the centre of the play button. The tap uses it and the two keys
        // ignore it, so one loop covers the three.
        void (*press)(Vec2 play);
    };
    const Case cases[] = {
        {"tap", [](Vec2 play) { InputInjector::Tap(play); }},
        {"space", [](Vec2) { InputInjector::KeyPress(KeyCode::Space); }},
        {"enter", [](Vec2) { InputInjector::KeyPress(KeyCode::Return); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuController* menu = Menu();
        int done = 0;
        menu->onHideAllDone.AddListener([&done] { ++done; });
        c.press(Center(menu->playButton.get()));
        // Long enough for the press to be taken and the hide animation to finish, since the event
        // comes only at its end.
        StepSeconds(0.6f);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(menu->gameObject()->activeSelf());
        // Each row gets a new menu, because the hand-over fires once per menu and leaves it
        // inactive.
        Destroy(menu);
    }
}

} // namespace
