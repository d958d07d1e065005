// The fight's pause in the real game: every way in, a dash and a slow motion held and given back
// exactly, no resuming by itself, restart and menu, and Escape on the menu asking before quitting.
#include "tests/content/game/GameTest.h"
#include "battle/match/Slow.h"
#include "foundation/SoundManager.h"
#include "persistence/DataController.h"
#include "ui/PausePanel.h"
#include "ui/QuitDialog.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

using gametest::Shown;

// Starts a real fight from the menu, pauses it in different ways and compares the clock, the hero
// and the slow motion before, during and after. Paused is the common yardstick: it wants the panel
// open and its resume button visible. A held fight shows as a time scale of 0, while the tests go
// on stepping frames, so whatever still moves would be noticed. Values that resuming must give
// back are read just before the pause. SetUp does not wait for the menu; StartFight or the test
// itself does.
class PauseTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A returning player: no tutorial freezes the first fight.
        DataController::SetIsShowTutorials(true);
        DataController::SetIsShowTutorialWeapon(true);
    }
    /// From the menu into a fight that has begun.
    void StartFight() {
        // Leaves the hero past the start delay, with 0.2 seconds to spare, so that keys sent next
        // find a fight that takes them.
        ASSERT_TRUE(StepUntil(MenuUp, 15.0f)) << "the main menu never came up";
        Press(KeyCode::Return);
        ASSERT_TRUE(StepUntil(PausePanel::FightIsLive, 5.0f)) << "the fight did not start";
        StepSeconds(GameConfig::kStartDelay + 0.2f);
        ASSERT_TRUE(PausePanel::FightIsLive());
    }
    static PausePanel* Pause() { return PausePanel::Manager.get(); }
    // The tests are evaluated from left to right, so without a panel the answer is no and nothing
    // is dereferenced.
    static bool Paused() { return Pause() && Pause()->isOpen() && Shown(Pause()->resumeButton.get()); }
    // Returns a copy, so a stored result stays as it was while the hero moves on. It needs a fight
    // with a player in it.
    static Vec3 HeroAt() { return GameConfig::Manager->player()->transform()->position(); }
    void Tap(const Button* b) {
        InputInjector::Tap(b->gameObject()->GetComponent<RectTransform>()->ScreenCentre());
        Step(3);
    }
    // Press and release fall in separate frames, so that the game sees the button down for one
    // frame before it goes up.
    void PadPress(int button) {
        InputInjector::GamepadButton(button, true);
        Step();
        InputInjector::GamepadButton(button, false);
        Step();
    }
    // Only queues the event, as SDL would deliver it. It takes effect when the input is next
    // processed, so callers step afterwards.
    static void WindowEvent(uint8_t event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Input::QueueEvent(e);
    }
};

TEST_F(PauseTest, EscapeMidDashPausesAndResumeContinuesTheDash) {
    StartFight();
    Character* hero = GameConfig::Manager->player();
    // Held down, not pressed and let go, because the power builds up while the key is down and the
    // release sets off the dash.
    InputInjector::KeyDown(KeyCode::UpArrow);
    ASSERT_TRUE(StepUntil([hero] { return hero->power >= Character::MaxPower; }, 5.0f)) << "no full charge";
    InputInjector::KeyUp(KeyCode::UpArrow);
    ASSERT_TRUE(StepUntil([hero] { return hero->isAttack; }, 1.0f)) << "letting go did not dash";
    // Lets the dash run for three frames, so that the pause falls in the middle of it.
    Step(3);
    const Vec3 before = HeroAt();
    // The scale is remembered instead of taken to be 1, so the check after resuming holds whatever
    // speed the dash was running at.
    const float scale = Time::timeScale();

    Press(KeyCode::Escape);
    ASSERT_TRUE(Paused());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    const Vec3 held = HeroAt();
    StepSeconds(2.0f);
    // Exact equality is meant here: two seconds of frames at time scale 0 must not shift the hero
    // at all.
    EXPECT_EQ(HeroAt(), held) << "nothing moves while paused";
    EXPECT_TRUE(hero->isAttack) << "the dash waits";
    // Shows that the hero was really moving when the pause came. Without this, standing still
    // while paused would prove little.
    EXPECT_GT(glm::length(held - before), 0.0f);

    Press(KeyCode::Escape);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Time::timeScale(), scale);
    Step(4);
    // Forward in the arena is towards larger z, and the 0.05 margin rules out mere jitter as
    // progress.
    EXPECT_GT(HeroAt().z, held.z + 0.05f) << "the dash carries on up the arena";
}

TEST_F(PauseTest, EveryWayInPausesAndOnlyThePlayerResumes) {
    StartFight();
    struct Way {
        const char* what;
        std::function<void()> open;
    } ways[] = {
        {"Escape", [this] { Press(KeyCode::Escape); }},
        {"the gamepad's Start", [this] { PadPress(SDL_CONTROLLER_BUTTON_START); }},
        {"the gamepad's B", [this] { PadPress(SDL_CONTROLLER_BUTTON_B); }},
        {"the HUD's pause button", [this] { Tap(Pause()->pauseButton.get()); }},
        {"losing focus", [this] { InputInjector::FocusLost(); Step(2); }},
        {"being minimised", [this] { WindowEvent(SDL_WINDOWEVENT_MINIMIZED); Step(2); }},
    };
    // The ways share one fight, so each pass has to end with the fight running again, or the next
    // one would start out paused.
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        ASSERT_TRUE(Shown(Pause()->pauseButton.get())) << "touch players see the pause button in a fight";
        w.open();
        ASSERT_TRUE(Paused());
        EXPECT_EQ(Time::timeScale(), 0.0f);
        // The HUD's button and the panel take turns: the button is visible in the fight, gone
        // during the pause, and expected back at the start of the next pass.
        EXPECT_FALSE(Shown(Pause()->pauseButton.get()));
        // Focus coming back, a restore, and time passing never resume the fight.
        InputInjector::FocusGained();
        WindowEvent(SDL_WINDOWEVENT_RESTORED);
        StepSeconds(3.0f);
        EXPECT_TRUE(Paused());
        Tap(Pause()->resumeButton.get());
        EXPECT_FALSE(Paused());
        EXPECT_EQ(Time::timeScale(), 1.0f);
        Step(2);
    }
}

TEST_F(PauseTest, AFightThatBeginsInTheBackgroundStartsPaused) {
    ASSERT_TRUE(StepUntil(MenuUp, 15.0f));
    Press(KeyCode::Return);
    // The focus goes after PLAY is pressed but before the fight is live, so there is no running
    // fight to pause at that moment. The loss has to be remembered until one begins.
    InputInjector::FocusLost();
    // Either outcome will do: the fight counts as live, or the pause has already taken hold by the
    // time the wait ends.
    ASSERT_TRUE(StepUntil(PausePanel::FightIsLive, 5.0f) || Paused());
    Step(2);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(PauseTest, LosingFocusSilencesTheMusicUntilItComesBack) {
    StartFight();
    auto* sound = Ostra::Common::SoundManager::Instance();
    ASSERT_TRUE(sound && sound->music);
    // If no music plays to begin with, the silence checked below would prove nothing, so the test
    // is skipped instead of passed.
    if (!sound->music->isPlaying()) GTEST_SKIP() << "no music in this fight";
    InputInjector::FocusLost();
    Step(2);
    EXPECT_FALSE(sound->music->isPlaying());
    InputInjector::FocusGained();
    Step(2);
    EXPECT_TRUE(sound->music->isPlaying());
    EXPECT_TRUE(Paused()) << "the music comes back, the fight waits for the player";
}

TEST_F(PauseTest, SlowMotionIsHeldAndGivenBackExactly) {
    StartFight();
    Slow* slow = Slow::Manager.get();
    ASSERT_TRUE(slow);
    struct Case {
        const char* what;
        std::function<void()> set;
    } cases[] = {
        {"a hit-stop under way", [&] { slow->SlowDown(0.5f, 0.2f); Step(); }},
        {"recovering from it", [&] {
             slow->SlowDown(0.01f, 0.1f);
             Step(4);
         }},
        {"full speed", [&] { StepSeconds(1.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        // Opened between two frames, so the moment it holds is the one read here.
        const float scale = Time::timeScale(), step = Time::fixedDeltaTime(), left = slow->duration;
        // Opened directly and not by a key, since a key press would step frames and the values
        // just read would be out of date.
        Pause()->Open();
        Step();
        ASSERT_TRUE(Paused());
        StepSeconds(1.0f);
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_EQ(slow->duration, left) << "the slow motion's clock stands still";
        Pause()->Resume();
        // No frame is stepped after Resume, so these are the values it puts back itself, before
        // the slow motion's own update can touch them. Comparing the fixed step too makes sure
        // that physics and clock return together.
        EXPECT_EQ(Time::timeScale(), scale);
        EXPECT_EQ(Time::fixedDeltaTime(), step);
    }
}

TEST_F(PauseTest, RestartPlaysTheLevelAgainAndMenuGoesBackToTheMenu) {
    StartFight();
    const int level = DataController::CurrentLevelDisplay();
    Press(KeyCode::Escape);
    ASSERT_TRUE(Paused());
    Tap(Pause()->restartButton.get());
    EXPECT_EQ(Time::timeScale(), 0.0f) << "held while the screen fades";
    // The scene reloads and the fight starts again without PLAY.
    ASSERT_TRUE(StepUntil([] { return !PausePanel::FightIsLive(); }, 1.0f));
    // The wait before this one needs the old fight to end first. Without it, the fight being left
    // could pass for the new one.
    ASSERT_TRUE(StepUntil(PausePanel::FightIsLive, 10.0f)) << "the level did not start over";
    EXPECT_EQ(DataController::CurrentLevelDisplay(), level);
    // The pause held the scale at 0 through the fade, so this shows that the new fight did not
    // inherit it.
    EXPECT_EQ(Time::timeScale(), 1.0f);

    StepSeconds(GameConfig::kStartDelay + 0.2f);
    Press(KeyCode::Escape);
    ASSERT_TRUE(Paused());
    Tap(Pause()->menuButton.get());
    ASSERT_TRUE(StepUntil(MenuUp, 10.0f)) << "menu did not lead back to the menu";
    EXPECT_FALSE(PausePanel::FightIsLive());
    EXPECT_EQ(DataController::CurrentLevelDisplay(), level);
}

TEST_F(PauseTest, EscapeOnTheMenuAsksBeforeQuitting) {
    ASSERT_TRUE(StepUntil(MenuUp, 15.0f));
    StepSeconds(1.0f); // the fade-in covers the menu
    auto* dialog = Object::FindObjectOfType<QuitDialog>();
    ASSERT_TRUE(dialog);
    Press(KeyCode::Escape);
    ASSERT_TRUE(dialog->isOpen()) << "Escape on the menu asks";
    // There may be no pause panel on the menu, so its existence is asked first.
    EXPECT_FALSE(PausePanel::Manager && PausePanel::Manager->isOpen());
    Press(KeyCode::Escape);
    EXPECT_FALSE(dialog->isOpen()) << "a second Escape stays";
    EXPECT_FALSE(Application::isQuitting());
    // The check that nothing is quitting comes right after the key, and the wait for a live fight
    // then proves where Enter went.
    Press(KeyCode::Return);
    EXPECT_FALSE(Application::isQuitting()) << "Enter with the dialog closed presses PLAY, not quit";
    ASSERT_TRUE(StepUntil(PausePanel::FightIsLive, 5.0f));
    Press(KeyCode::Escape);
    EXPECT_FALSE(dialog->isActiveAndEnabled() && dialog->isOpen()) << "in a fight Escape pauses";
    EXPECT_TRUE(Paused());
}

TEST_F(PauseTest, EscapeOnTheMenuThenEnterQuits) {
    ASSERT_TRUE(StepUntil(MenuUp, 15.0f));
    StepSeconds(1.0f);
    Press(KeyCode::Escape);
    Press(KeyCode::Return);
    // The counterpart of the test above: the same Enter means quit while the dialog is open. The
    // request is read from the application's flag, so the test can still finish.
    EXPECT_TRUE(Application::isQuitting());
}

} // namespace
