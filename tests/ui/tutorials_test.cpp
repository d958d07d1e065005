// The tutorial overlay and the menu's first-time sequences.
#include "ui/HintText.h"
#include "ui/MenuController.h"
#include "ui/NotificationPanel.h"
#include "ui/TutorialsButton.h"
#include "content/game/ArenaUiPrefabs.h"
#include "content/game/TutorialPrefabs.h"
#include "persistence/DataController.h"
#include "progression/OutfitManager.h"
#include "tests/engine/ui/UiFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <string>

using namespace engine;
using Nimbrel::Application::Manager::OutfitManager;

namespace {

// Runs tutorial sequences on a real menu: which level starts one, how its steps advance or stop,
// and where the frame, hand and hint appear. A test saves a level and flags, builds the menu, and
// either lets it start its own sequence or hands steps to StartTutorials. Pressing the overlay's
// button runs the framed control and moves on after some frames. The overlay is found through a
// static accessor and is a separate object from the menu, so both are destroyed after a case.
// Later tests cover the wording of hints and the sliding of the menu's panels.
class TutorialsTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        OutfitManager::Reset();
        content::RegisterArenaUiPrefabs();
    }
    void TearDown() override {
        OutfitManager::Reset();
        UiTest::TearDown();
    }
    /// A menu at `display`, built and started.
    MenuController* Menu(int display) {
        // Saved before the menu is built, because the menu reads the level when it picks a
        // sequence at its start.
        DataController::SetCurrentLevelDisplay(display);
        GameObject* go = Object::Instantiate(Prefab::Find("UI/Main Menu"));
        Step(); // Start
        return go->GetComponent<MenuController>();
    }
    void Close(MenuController* menu) {
        Object::Destroy(menu->gameObject());
        // Destroying the menu does not remove the overlay, and one left behind would be found by
        // the next case.
        if (TutorialsButton* t = TutorialsButton::Existing()) Object::Destroy(t->gameObject());
        Step();
    }
    static bool OverlayUp() {
        TutorialsButton* t = TutorialsButton::Existing();
        // An overlay that exists but is switched off counts as down, since it stays around after a
        // sequence.
        return t && t->gameObject()->activeSelf();
    }
    /// A plain button counting its presses.
    Button* Target(const char* name, Vec2 pos, int& count) {
        // Made on first use and shared by the targets of a test. A test that destroys the canvas
        // must set this back to null, or the next target would be put on a dead one.
        if (!canvas) canvas = MakeCanvas(5);
        return CountingButton(canvas->rectTransform(), name, {200, 120}, pos, count);
    }
    Canvas* canvas = nullptr;
};

TEST_F(TutorialsTest, SequencesStartAtTheirLevelsOnceAndNeverAgain) {
    struct Case {
        int display;
        bool statsDone; // the saved flag before the menu starts
        bool runs;
        // Becomes true as soon as the sequence starts, not when it ends: the check comes two
        // frames in, with no step pressed.
        bool statsDoneAfter;
    };
    // Of these levels only 3 starts the stats sequence. At 4 with the flag unset it neither runs
    // nor marks itself done, so a player past the level does not get it late.
    const Case cases[] = {
        {0, false, false, false}, {1, false, false, false}, {2, false, false, false},
        {3, false, true, true},   {3, true, false, true},   {4, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("display " + std::to_string(c.display));
        // The pet and merge sequences are done: whether they can start depends on the screens
        // another suite registered, and they have their own tests beside those screens.
        DataController::SetIsShowTutorialsPet(true);
        Prefs::SetInt("animals_unlock_tiger_x_peacock", 1);
        DataController::SetIsShowTutorialsStats(c.statsDone);
        MenuController* menu = Menu(c.display);
        Step(2);
        EXPECT_EQ(menu->isShowTutorials, c.runs);
        EXPECT_EQ(OverlayUp(), c.runs);
        EXPECT_EQ(DataController::IsShowTutorialsStats(), c.statsDoneAfter);
        Close(menu);
    }
}

TEST_F(TutorialsTest, TheStatsSequenceWalksThroughTheScreenAndEnds) {
    DataController::SetIsShowTutorialsStats(false);
    MenuController* menu = Menu(3);
    Step(2);
    TutorialsButton* overlay = TutorialsButton::Existing();
    ASSERT_NE(overlay, nullptr);
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(OverlayUp());
        EXPECT_TRUE(overlay->notificationPanel->gameObject()->activeSelf()) << "every stats step has a hint";
        overlay->button->onClick.Invoke(); // the framed control is pressed through the overlay
        if (step == 0) {
            EXPECT_TRUE(menu->levelUpPopup->activeSelf()) << "the real button ran";
        }
        // Leaves time for the pressed step to finish and the next one to be framed before the loop
        // looks again.
        StepSeconds(0.8f);
    }
    EXPECT_FALSE(menu->isShowTutorials);
    EXPECT_FALSE(OverlayUp());
    // The first press opened this screen and the third closed it, both through the menu's own
    // buttons.
    EXPECT_FALSE(menu->levelUpPopup->activeSelf()) << "the last step pressed BACK";
    Close(menu);
}

TEST_F(TutorialsTest, ClosingTheHintStopsTheSequenceWhereverItRuns) {
    // The sequence may run on the menu or on another component given as host; closing the hint has
    // to stop it in both places.
    for (bool onAnotherHost : {false, true}) {
        SCOPED_TRACE(onAnotherHost ? "on the match" : "on the menu");
        MenuController* menu = Menu(5);
        int pressed = 0;
        Button* a = Target("A", {0, 300}, pressed);
        Button* b = Target("B", {0, -300}, pressed);
        MenuController::Tutorials first, second;
        first.button = a;
        // Only the first step has text, since the hint panel with its close button is what the
        // test presses. The second is there to show up wrongly if the routine went on.
        first.text = "Press A";
        second.button = b;
        auto* host = GameObject::Create("Match")->AddComponent<Button>();
        menu->StartTutorials({first, second}, onAnotherHost ? host : nullptr);
        Step(2);
        TutorialsButton* overlay = TutorialsButton::Existing();
        ASSERT_TRUE(OverlayUp());
        // The sequence ends at once, without a frame in between, so isShowTutorials is already
        // false below.
        overlay->notificationPanel->close->onClick.Invoke();
        EXPECT_EQ(pressed, 0) << "closing runs onClose, not the control";
        EXPECT_FALSE(menu->isShowTutorials);
        overlay->button->onClick.Invoke(); // a late completion of the closed step
        StepSeconds(0.5f);
        EXPECT_FALSE(OverlayUp()) << "the stopped routine does not go on to the next step";
        Object::Destroy(host->gameObject());
        Object::Destroy(canvas->gameObject());
        // Target makes a new canvas only when this is null, and the second round needs one.
        canvas = nullptr;
        Close(menu);
    }
}

TEST_F(TutorialsTest, StepsWithoutTextGoneTargetsAndClones) {
    MenuController* menu = Menu(5);
    int pressed = 0;
    Button* a = Target("A", {0, 300}, pressed);
    Button* b = Target("B", {0, -300}, pressed);
    MenuController::Tutorials plain, gone, cloneA, cloneB;
    plain.button = a; // no text: frame and hand only
    gone.button = Target("Gone", {0, 0}, pressed);
    // The step keeps a reference to the button, which reads as gone after the frame below, as when
    // a screen closes before its step comes up.
    Object::Destroy(gone.button.get());
    Step();
    cloneA.button = a;
    cloneA.isClone = true;
    // The clone steps show a copy of the control in place of the frame, and a press on the copy
    // moves the sequence on.
    cloneA.text = "Press A";
    cloneB.button = b;
    cloneB.isClone = true;
    menu->StartTutorials({plain, gone, cloneA, cloneB});
    Step(2);
    TutorialsButton* overlay = TutorialsButton::Existing();
    ASSERT_TRUE(OverlayUp());
    EXPECT_FALSE(overlay->notificationPanel->gameObject()->activeSelf()) << "a step without text shows no panel";
    const Vec2 at = Center(a);
    EXPECT_NEAR(Center(overlay->rectTransform.get()).y, at.y, 1.0f) << "the frame is over the control";
    EXPECT_NEAR(Center(overlay->hand.get()).y, at.y, 1.0f);
    // Pressing the overlay must reach the framed control exactly once, which the counter shares
    // with the other targets.
    overlay->button->onClick.Invoke();
    EXPECT_EQ(pressed, 1);
    Step(3); // the gone step is skipped with a log line, the first clone shows
    ASSERT_TRUE(OverlayUp());
    ASSERT_TRUE(overlay->currentClone);
    GameObject* firstCopy = overlay->currentClone.get();
    firstCopy->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(pressed, 2) << "the copy keeps the control's own action";
    Step(3);
    ASSERT_TRUE(overlay->currentClone);
    EXPECT_NE(overlay->currentClone.get(), firstCopy);
    EXPECT_FALSE(Ref<GameObject>(firstCopy)) << "one copy on screen at a time";
    // B's copy is the last step, so pressing it ends the sequence.
    overlay->currentClone->GetComponent<Button>()->onClick.Invoke();
    Step(3);
    EXPECT_FALSE(menu->isShowTutorials);
    Close(menu);
}

TEST_F(TutorialsTest, TheHandsRingStaysOnScreenBesideAnEdgeOrACorner) {
    MenuController* menu = Menu(5);
    int pressed = 0;
    // Controls by the edges of the 1080 x 1920 screen (positions from its centre).
    struct Case {
        const char* name;
        // The centre of a 200 x 120 control. At x 440 its right side reaches 540, exactly half the
        // screen's width; at y -860 its lower side is at -920, 40 above the bottom edge.
        Vec2 at;
    } cases[] = {{"middle", {0, 0}},
                 {"right edge", {440, 0}},
                 {"bottom edge", {0, -860}},
                 {"bottom right corner", {440, -860}},
                 {"top left corner", {-440, 860}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuController::Tutorials step;
        step.button = Target(c.name, c.at, pressed);
        menu->StartTutorials({step});
        Step(2);
        TutorialsButton* overlay = TutorialsButton::Existing();
        ASSERT_TRUE(OverlayUp());
        // The ring is the hand's first child and pulses, so its corners reach further at some
        // moments than at others.
        const auto* ring = overlay->hand->transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>();
        ASSERT_NE(ring, nullptr);
        // Samples the ring at frames 0, 8, 16, 24 and 32, checking before each step.
        for (int frame = 0; frame < 40; frame += 8) { // across its pulse
            Vec3 corner[4];
            ring->GetWorldCorners(corner);
            for (const Vec3& p : corner) {
                EXPECT_GE(p.x, 0.0f);
                EXPECT_LE(p.x, 1080.0f);
                EXPECT_GE(p.y, 0.0f);
                EXPECT_LE(p.y, 1920.0f);
            }
            Step(8);
        }
        // Ends this sequence before the next row starts its own; the five presses add up in the
        // counter checked after the loop.
        overlay->button->onClick.Invoke();
        Step(3);
    }
    EXPECT_EQ(pressed, 5);
    Close(menu);
}

TEST_F(TutorialsTest, AnOverlayTemplateWithoutTheOverlayLeavesTutorialsOff) {
    // Replaces the template in the shared registry with an object that lacks the component, so the
    // real one is registered again at the end.
    Prefab::Register(TutorialsButton::kPrefabPath, [] { return GameObject::Create("Broken"); });
    DataController::SetIsShowTutorialsStats(false);
    MenuController* menu = Menu(3);
    Step(2);
    EXPECT_EQ(TutorialsButton::Instance(), nullptr);
    EXPECT_FALSE(menu->isShowTutorials);
    // The flag may be saved only once an overlay is really up, or the player would lose the
    // tutorial without seeing it.
    EXPECT_FALSE(DataController::IsShowTutorialsStats()) << "not shown: still owed";
    Close(menu);
    content::RegisterTutorialPrefabs();
}

TEST_F(TutorialsTest, TheStatsScreenOpensItselfAfterALossFromTheFifthMenu) {
    struct Case {
        int display;
        bool opens;
        // The loss marker is used up only when the screen opens: at level 3 it stays 1 for a later
        // menu, at 4 it goes back to 0.
        int keyAfter;
    };
    // Levels count from 0 here, so display 4 is the fifth menu.
    for (const Case c : {Case{3, false, 1}, Case{4, true, 0}}) {
        SCOPED_TRACE(c.display);
        // With the stats tutorial already done, level 3 starts no sequence that could open the
        // same screen.
        DataController::SetIsShowTutorialsStats(true);
        Prefs::SetInt("is_play_again", 1);
        MenuController* menu = Menu(c.display);
        EXPECT_EQ(menu->levelUpPopup->activeSelf(), c.opens);
        EXPECT_EQ(Prefs::GetInt("is_play_again"), c.keyAfter);
        Close(menu);
    }
}

TEST(HintTextTest, TheHintNamesTheInputInUse) {
    using D = Input::Device;
    struct Case {
        const char* text;
        D device;
        // Matters only for the pointer, where it chooses between tap and click; the keyboard row
        // sets it and still reads "press Enter".
        bool touch;
        const char* shown;
    };
    const Case cases[] = {
        {"Open PETS: {press}!", D::Pointer, true, "Open PETS: tap it!"},
        {"Open PETS: {press}!", D::Pointer, false, "Open PETS: click it!"},
        {"Open PETS: {press}!", D::Keyboard, true, "Open PETS: press Enter!"},
        {"Open PETS: {press}!", D::Gamepad, false, "Open PETS: press A!"},
        {"{press}, then {press}", D::Keyboard, false, "press Enter, then press Enter"},
        {"No verb here", D::Gamepad, false, "No verb here"},
        {"{press", D::Pointer, true, "{press"},
        {"", D::Pointer, true, ""},
    };
    // The table also holds the edges: each marker in a text is replaced, while an unclosed one, a
    // text without any and an empty text come back unchanged.
    for (const Case& c : cases) EXPECT_EQ(HintText::Format(c.text, c.device, c.touch), c.shown) << c.text;
}

TEST_F(TutorialsTest, TheSpeechPanelFollowsTheInputWhileShown) {
    MenuController* menu = Menu(5);
    int pressed = 0;
    MenuController::Tutorials step;
    step.button = Target("A", {0, 300}, pressed);
    step.text = "Press A: {press}!";
    menu->StartTutorials({step});
    Step(2);
    // Read once and kept: the panel has to rewrite this same component while the step stays up,
    // not build a new one.
    const Text* text = TutorialsButton::Existing()->notificationPanel->text.get();
    struct Use {
        const char* name;
        // Each action uses a key, button or spot that does not press the framed control, so only
        // the device in use changes and the step stays.
        std::function<void()> act;
        const char* shown;
    };
    const Use uses[] = {
        {"a key", [] { InputInjector::KeyPress(KeyCode::LeftShift); }, "Press A: press Enter!"},
        {"a finger", [] {
             InputInjector::TouchDown(7, {5, 5});
             InputInjector::TouchUp(7, {5, 5});
         }, "Press A: tap it!"},
        {"the pad", [] { InputInjector::GamepadButton(3, true); }, "Press A: press A!"},
        {"the mouse", [] { InputInjector::Tap({5, 5}); }, "Press A: click it!"},
    };
    for (const Use& u : uses) {
        SCOPED_TRACE(u.name);
        u.act();
        // Gives the input, the device change and the rewritten text a few frames to follow one
        // another.
        Step(3);
        EXPECT_EQ(text->text(), u.shown);
    }
    // The pad's button was only pressed in the table, so it is let go here and does not stay held.
    InputInjector::GamepadButton(3, false);
    EXPECT_EQ(pressed, 0) << "none of them reached the framed control";
    Close(menu);
}

TEST_F(TutorialsTest, PanelsSlideBackAfterAScreenAndRestWhereTheyStarted) {
    MenuController* menu = Menu(5);
    RectTransform* top = menu->topPanel.get();
    RectTransform* bottom = menu->bottomPanel.get();
    // Taken before anything moves, as these are the places the panels must come back to.
    const Vec2 topRest = top->anchoredPosition(), bottomRest = bottom->anchoredPosition();
    menu->ShowPopupLevelUp();
    EXPECT_FALSE(top->gameObject()->activeSelf()) << "the screen takes the menu's place at once";
    StepSeconds(0.2f);
    menu->HidePopupLevelUp();
    // The panels are active and PLAY works from the first frame of the slide, so a quick player
    // does not have to wait.
    EXPECT_TRUE(top->gameObject()->activeSelf() && menu->playButton->interactable()) << "pressable while it slides";
    EXPECT_TRUE(menu->isAnimating());
    Step(3);
    // Larger y is higher up, so above its rest means the top panel is still on its way down, and
    // the bottom panel is the mirror case.
    EXPECT_GT(top->anchoredPosition().y, topRest.y) << "coming down from the top edge";
    EXPECT_LT(bottom->anchoredPosition().y, bottomRest.y) << "coming up from the bottom edge";
    StepSeconds(MenuController::kPanelsInSeconds + 0.1f);
    EXPECT_FALSE(menu->isAnimating());
    EXPECT_NEAR(top->anchoredPosition().y, topRest.y, 0.01f);
    EXPECT_NEAR(bottom->anchoredPosition().y, bottomRest.y, 0.01f);

    // PLAY mid-slide hides from where the panels rest, so the next menu finds them there too.
    menu->ShowPopupOutfit();
    menu->HidePopupOutfit();
    Step(3);
    // Called three frames into the slide, while the panels are still away from their resting
    // places.
    menu->HideAllUI();
    StepSeconds(MenuController::kHideSeconds + 0.1f);
    // Hiding ends 700 units above the rest. Had it started from the place reached mid-slide, that
    // offset would be added to the 700 and exceed the half unit allowed.
    EXPECT_NEAR(top->anchoredPosition().y, topRest.y + 700.0f, 0.5f) << "no leftover of the slide";
    Close(menu);
}

} // namespace
