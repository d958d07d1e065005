// A new player plays the real game with the keyboard alone: Enter presses play, the arrow keys
// walk and charge (the first of them also closes the tutorial), letting go dashes, Enter presses next.
#include "battle/fighters/Character.h"
#include "battle/match/GameConfig.h"
#include "ui/MenuController.h"
#include "ui/UIManager.h"
#include "ui/WinPanel.h"
#include "content/game/GameScenes.h"
#include "persistence/DataController.h"
#include "tests/testkit/TestApp.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <functional>

using namespace engine;

namespace {

bool Shown(const Component* c) { return c && c->gameObject()->activeInHierarchy(); }

class KeyboardPlayTest : public testkit::TestApp {
protected:
    static void SetUpTestSuite() { content::RegisterGameScenes(); }
    void SetUp() override {
        TestApp::SetUp();
        Screen::SetHeadlessSize(540, 960);
        Input::Install();
        AudioMixer::Install(true);
        ASSERT_TRUE(UiSystem::Install()) << "no font";
        PhysicsWorld::Install();
        RenderSystem::Startup();
        SceneManager::LoadSceneImmediate("Startup");
    }
    void TearDown() override {
        TestApp::TearDown();
        UiSystem::Uninstall();
        AudioMixer::Uninstall();
        RenderSystem::Shutdown();
    }

    /// Steps frames until `done` holds, at most `seconds` of unscaled time; false if it never did.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void Press(KeyCode key) {
        InputInjector::KeyPress(key);
        Step(2);
    }
    static bool MenuUp() {
        const MenuController* menu = MenuController::Manager.get();
        return menu && Shown(menu->playButton.get()) && menu->playButton->interactable();
    }

    /// Holds the arrow keys towards `d` (world x, z): up is +z, right is +x, diagonals when both
    /// parts matter, as a player sees the arena from its south side.
    void Hold(Vec3 d) {
        const float len = std::sqrt(d.x * d.x + d.z * d.z);
        const bool right = d.x > 0.38f * len, left = d.x < -0.38f * len;
        const bool up = d.z > 0.38f * len, down = d.z < -0.38f * len;
        Set(KeyCode::RightArrow, right);
        Set(KeyCode::LeftArrow, left);
        Set(KeyCode::UpArrow, up);
        Set(KeyCode::DownArrow, down);
    }
    void ReleaseAll() { Hold(Vec3(0.0f)); }
    int tutorialTaps = 0;
    bool sawTutorial = false;
    int dashes = 0;
    void Set(KeyCode key, bool down) {
        if (down == Input::GetKey(key)) return;
        if (down) InputInjector::KeyDown(key);
        else InputInjector::KeyUp(key);
    }

    /// Walks and charges towards the nearest enemy, lets go in dash range, until the match ends.
    /// A tutorial panel that freezes the match closes at the first move key, as a new player does.
    bool FightWithKeys(float seconds) {
        int waitFrames = 0;
        return StepUntil(
            [&] {
                GameConfig* match = GameConfig::Manager.get();
                if (!match || match->checkWin) return true;
                const UIManager* hud = UIManager::Manager.get();
                const bool tutorial = hud && hud->panelTutorials && hud->panelTutorials->activeInHierarchy();
                if (tutorial && !sawTutorial) ++tutorialTaps;
                sawTutorial = tutorial;
                Character* hero = match->player();
                if (!hero || match->allEnemy.empty()) return false;
                if (waitFrames > 0) { // the dash and its slide run on their own
                    --waitFrames;
                    return false;
                }
                Vec3 to(1e9f);
                for (const auto& e : match->allEnemy)
                    if (e && glm::length(e->transform()->position() - hero->transform()->position()) < glm::length(to))
                        to = e->transform()->position() - hero->transform()->position();
                to.y = 0.0f;
                if (hero->power >= Character::MaxPower && glm::length(to) < 5.5f) {
                    ReleaseAll();
                    ++dashes;
                    waitFrames = 45;
                } else {
                    Hold(to);
                }
                return false;
            },
            seconds);
    }
};

TEST_F(KeyboardPlayTest, ANewPlayerWinsLevelOneAndStartsLevelTwoWithKeysOnly) {
    ASSERT_TRUE(StepUntil(MenuUp, 15.0f)) << "the main menu never came up";
    Press(KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return GameConfig::Manager && GameConfig::Manager->isPlaying; }, 5.0f))
        << "Enter did not start the match";
    ASSERT_TRUE(FightWithKeys(90.0f)) << "level 1 not decided in 90 s";
    ReleaseAll();
    GameConfig* match = GameConfig::Manager.get();
    ASSERT_EQ(match->TotalEnemy(), 0) << "the hero lost level 1";
    EXPECT_FALSE(match->player()->IsDead());
    EXPECT_GE(tutorialTaps, 1) << "a new player sees the tutorial, and the move keys close it";
    EXPECT_GE(dashes, 1);

    WinPanel* win = UIManager::Manager->winPanel.get();
    ASSERT_TRUE(StepUntil([win] { return Shown(win) && win->nextButton->interactable(); }, 5.0f));
    StepSeconds(0.5f); // the panel's fade-in
    Press(KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return DataController::CurrentLevelDisplay() == 1 && MenuUp(); }, 10.0f))
        << "next did not lead to level 2's menu";
    Step(); // the new scene's objects start on the frame after its load
    EXPECT_EQ(MenuController::Manager->levelLabel->text(), "Level 2");
    StepSeconds(1.0f); // the fade-in covers the menu and takes keys as it takes touches

    Press(KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return GameConfig::Manager && GameConfig::Manager->isPlaying; }, 5.0f));
    EXPECT_GT(GameConfig::Manager->TotalEnemy(), 0) << "level 2 has its enemies";
}

} // namespace
