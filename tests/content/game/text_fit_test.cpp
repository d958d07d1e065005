// Every text of the real screens fits its box at the smallest supported window and in landscape
// and square windows: the menu and its special offer, the fight's HUD, the tutorials, the result
// panels and settings.
#include "content/game/GameScenes.h"
#include "island/SpecialOfferPanel.h"
#include "services/AdOverlay.h"
#include "ui/MenuController.h"
#include "ui/UIManager.h"
#include "tests/content/game/GameTest.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <SDL2/SDL_gamecontroller.h>

#include <string>

using namespace engine;
using Nimbrel::Services::AdFormat;
using Nimbrel::Services::AdOverlay;

namespace {

// Fixture that sets up what the screens need without a real game loop: input, audio, UI, physics
// and rendering go up before a test, and the test then moves time on with Step.
class TextFitTest : public testkit::TestApp {
protected:
    static void SetUpTestSuite() { content::RegisterGameScenes(); }
    void SetUp() override {
        TestApp::SetUp();
        Input::Install();
        AudioMixer::Install(true);
        // A fatal failure here makes gtest skip the test body, since without the UI system no text
        // could be measured.
        ASSERT_TRUE(UiSystem::Install()) << "no font";
        PhysicsWorld::Install();
        RenderSystem::Startup();
    }
    void TearDown() override {
        TestApp::TearDown();
        UiSystem::Uninstall();
        AudioMixer::Uninstall();
        RenderSystem::Shutdown();
    }
    // Returns an empty string when nothing overflows, so comparing with "" prints the offending
    // texts on a failure.
    static std::string Overflowing() { return gametest::OverflowingTexts(); }
};

TEST_F(TextFitTest, EveryScreensTextsFitAtEveryWindowShape) {
    struct Size {
        // The first two sizes are both 9:16 portrait, 900x600 is 3:2 landscape and 700x700 is
        // square.
        int w, h;
    } sizes[] = {{360, 640}, {540, 960}, {900, 600}, {700, 700}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        Screen::SetHeadlessSize(s.w, s.h);
        SceneManager::LoadSceneImmediate("Startup");
        // Startup takes several frames to bring up both managers. The loop ends as soon as they
        // exist and gives up after 900 steps, so a broken start fails instead of hanging.
        for (int i = 0; i < 900 && !(MenuController::Manager && UIManager::Manager); ++i) Step();
        ASSERT_TRUE(MenuController::Manager && UIManager::Manager) << "the menu never came up";
        Step(30);
        EXPECT_EQ(Overflowing(), "") << "menu";

        // The special offer with its no-video line, under each input's hint.
        SpecialOfferPanel* offer = SpecialOfferPanel::ShowIn(MenuController::Manager->specialOfferPanel);
        ASSERT_NE(offer, nullptr);
        // Switched on by hand, so the line is measured without having to make a video fail.
        offer->statusText->gameObject()->SetActive(true);
        Step(30);
        EXPECT_EQ(Overflowing(), "") << "special offer";
        InputInjector::KeyPress(KeyCode::DownArrow);
        Step(3);
        EXPECT_EQ(Overflowing(), "") << "special offer, keys";
        InputInjector::GamepadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        Step(2);
        // The release matters as much as the press: a button left down would carry over into the
        // mouse check and the next window size.
        InputInjector::GamepadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
        Step(2);
        EXPECT_EQ(Overflowing(), "") << "special offer, pad";
        InputInjector::Tap({4.0f, 4.0f});
        Step(3);
        EXPECT_EQ(Overflowing(), "") << "special offer, mouse";
        offer->Hide();

        // This raw pointer is good only until the next scene load. After Gameplay is loaded below,
        // the manager is read again.
        UIManager* hud = UIManager::Manager.get();
        hud->ShowJoystick();
        hud->ShowTutorials();
        Step(5);
        EXPECT_EQ(Overflowing(), "") << "fight and controls tutorial";
        hud->HideTutorials();
        hud->ShowTutorialWeapon();
        Step(5);
        EXPECT_EQ(Overflowing(), "") << "weapon tutorial";
        hud->HideTutorialWeapon();
        hud->ShowWin();
        StepSeconds(4.0f);
        EXPECT_EQ(Overflowing(), "") << "win panel";
        // A fresh scene keeps the win panel from still being up when the lose panel is measured.
        SceneManager::LoadSceneImmediate("Gameplay");
        Step(5);
        if (UIManager::Manager) UIManager::Manager->ShowFail();
        StepSeconds(2.0f);
        EXPECT_EQ(Overflowing(), "") << "lose panel";

        SceneManager::LoadSceneImmediate("Settings");
        Step(5);
        EXPECT_EQ(Overflowing(), "") << "settings";

        // The advertisement card in each format, counting down and once it may close.
        AdOverlay* ad = AdOverlay::Create();
        for (AdFormat format : {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::AppOpen}) {
            // The countdown is half a second: two steps later it is still running, and the further
            // full second takes the card past it.
            ad->Show(format, 0.5f, [](bool) {});
            Step(2);
            EXPECT_EQ(Overflowing(), "") << "advertisement, counting down";
            StepSeconds(1.0f);
            EXPECT_EQ(Overflowing(), "") << "advertisement, closable";
            ad->Close();
        }
        // Destroyed at once, so no card from this pass remains when the next window size is
        // measured.
        Object::DestroyImmediate(ad->gameObject());
    }
}

} // namespace
