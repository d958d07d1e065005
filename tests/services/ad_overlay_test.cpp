// The advertisement the game draws itself: its countdown runs in real time, a rewarded video pays
// only when watched to the end, an interstitial cannot be closed early, and nothing behind it
// takes a touch.
#include "services/AdOverlay.h"
#include "tests/testkit/TestApp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"

#include <optional>
#include <string>

using namespace engine;
using namespace Nimbrel::Services;

namespace {

class AdOverlayTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        Screen::SetHeadlessSize(1080, 1920);
        Input::Install();
        ASSERT_TRUE(UiSystem::Install()) << "no font";
    }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        TestApp::TearDown();
        UiSystem::Uninstall();
    }
    /// Presents one advertisement; `result` receives its answer.
    void Present(AdFormat format, float seconds) {
        presenter.Present(format, "unit", seconds, [this](bool watched) { result = watched; });
        Step();
    }
    OverlayAdPresenter presenter;
    std::optional<bool> result;
};

TEST_F(AdOverlayTest, ClosingAnswersWhetherItWasWatchedToTheEnd) {
    struct Case {
        const char* name;
        AdFormat format;
        float waitSeconds;
        KeyCode key;         // how the player closes it
        bool closes;         // false: the close is refused (an interstitial still counting)
        bool watched;
    } cases[] = {
        {"rewarded closed early", AdFormat::Rewarded, 1.0f, KeyCode::Escape, true, false},
        {"rewarded watched", AdFormat::Rewarded, 3.2f, KeyCode::Escape, true, true},
        {"interstitial still counting", AdFormat::Interstitial, 1.0f, KeyCode::Escape, false, false},
        {"interstitial after its countdown", AdFormat::Interstitial, 3.2f, KeyCode::Escape, true, true},
        {"zero-length video", AdFormat::Rewarded, 0.0f, KeyCode::Escape, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        result.reset();
        Present(c.format, 3.0f * (c.waitSeconds > 0.0f));
        ASSERT_TRUE(presenter.isPresenting());
        StepSeconds(c.waitSeconds);
        InputInjector::KeyPress(c.key);
        Step(2);
        EXPECT_EQ(result.has_value(), c.closes);
        if (c.closes) {
            EXPECT_EQ(*result, c.watched);
        }
        EXPECT_EQ(presenter.isPresenting(), !c.closes);
        if (!c.closes) { // let it finish so the next case starts clean
            StepSeconds(2.5f);
            InputInjector::KeyPress(c.key);
            Step(2);
            EXPECT_EQ(result, std::optional<bool>(true));
        }
    }
}

TEST_F(AdOverlayTest, CountsRealTimeWhileTheGameIsPausedAndBlocksTouchesBehind) {
    Canvas* game = Canvas::Create("Game", 100);
    int gameClicks = 0;
    Button* behind = UiBuilder::AddButton(game->rectTransform(), "Behind", "PLAY", UiBuilder::kGreen, {1080, 1920},
                                          {0, 0}, {0.5f, 0.5f}, 60);
    behind->onClick += [&gameClicks] { ++gameClicks; };
    Time::SetTimeScale(0.0f); // the game pauses under a video
    Present(AdFormat::Rewarded, 1.0f);
    InputInjector::Tap(Vec2(540, 960));
    Step(3);
    EXPECT_EQ(gameClicks, 0) << "the dim takes the touch";
    StepSeconds(1.2f);
    InputInjector::KeyPress(KeyCode::Escape);
    Step(2);
    EXPECT_EQ(result, std::optional<bool>(true)) << "a second of real time passed under a frozen game";
    InputInjector::Tap(Vec2(540, 960));
    Step(3);
    EXPECT_EQ(gameClicks, 1) << "closed, the game's button answers again";
}

} // namespace
