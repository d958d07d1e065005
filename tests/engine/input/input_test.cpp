/*
 * Checks how key, pointer, finger, scroll, focus and gamepad events become per-frame input state.
 * Events go in through InputInjector, Input::QueueEvent or a Pump system, Step runs the frame that
 * takes them in, and the Input queries then read the result. That state is static, so the fixture
 * installs the input system once the app is up and uninstalls it before the app goes down. Edges,
 * scroll and ended touches last a single frame, so they have to be read before the next Step.
 */
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/Screen.h"
#include "tests/testkit/TestApp.h"

using namespace engine;

namespace {

class InputTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        // A fixed size keeps positions and the y-up convention independent of the display of the
        // machine running the tests.
        Screen::SetHeadlessSize(1080, 1920);
        Input::Install();
    }
    void TearDown() override {
        Input::Uninstall();
        TestApp::TearDown();
    }
};

/// Feeds events from its own OnInput, like a window pumping before or after the input system.
class Pump final : public EngineSystem {
public:
    std::vector<SDL_Event> events;
    void OnInput() override {
        for (auto& e : events) Input::HandleEvent(e);
        // Each event is fed once; left in the list, a key press would be repeated every frame.
        events.clear();
    }
};

SDL_Event KeyEvent(uint32_t type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
}

TEST_F(InputTest, KeyEdgesLastExactlyOneFrame) {
    InputInjector::KeyDown(KeyCode::Space);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    // KeyCode values and SDL keycodes name the same key, so either works in a query.
    EXPECT_TRUE(Input::GetKey(SDLK_SPACE));
    EXPECT_TRUE(Input::anyKeyDown());
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    InputInjector::KeyUp(KeyCode::Space);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputTest, PressAndReleaseInOneFrameReadsAsBothEdges) {
    Input::QueueEvent(KeyEvent(SDL_KEYDOWN, SDLK_e));
    Input::QueueEvent(KeyEvent(SDL_KEYUP, SDLK_e));
    // Both events arrive in one frame. The edges are kept apart from the held state, so a quick
    // tap is still seen although the key is already up.
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::E));
    EXPECT_FALSE(Input::GetKey(KeyCode::E));
}

TEST_F(InputTest, EventsPumpedBeforeOrAfterTheInputSystemLandInTheSameFrame) {
    // One pump runs after the input system (added later), one before it (re-installed after it).
    Pump after;
    Application::AddSystem(&after);
    after.events.push_back(KeyEvent(SDL_KEYDOWN, SDLK_a));
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));

    Pump before;
    Application::RemoveSystem(&after);
    Application::AddSystem(&before);
    Input::Install(); // now after `before`
    before.events.push_back(KeyEvent(SDL_KEYDOWN, SDLK_b));
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
    // The system list works with a pointer to this local, so it is removed before the test
    // returns.
    Application::RemoveSystem(&before);
}

TEST_F(InputTest, MouseIsTouchZeroWithPhasesAndYUp) {
    InputInjector::PointerDown({100, 200});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(t.fromMouse);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(t.position.x, 100);
    EXPECT_FLOAT_EQ(t.position.y, 200);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 200);

    Step();
    // Began lasts one frame; a touch that does not move is Stationary afterwards.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    InputInjector::PointerMove({130, 260});
    Step();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // The delta is this frame's travel, 130 - 100 and 260 - 200, while rawPosition keeps the point
    // of the press.
    EXPECT_FLOAT_EQ(t.deltaPosition.x, 30);
    EXPECT_FLOAT_EQ(t.deltaPosition.y, 60);
    EXPECT_FLOAT_EQ(t.rawPosition.x, 100);

    InputInjector::PointerUp({130, 260});
    Step();
    // A released touch is still listed for one frame as Ended, so the count falls to 0 only after
    // another Step.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingersTakeTheLowestFreeIdAndTheFirstDrivesTheMouse) {
    InputInjector::TouchDown(501, {10, 10});
    InputInjector::TouchDown(502, {20, 20});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_NEAR(Input::mousePosition().x, 10, 0.01);

    InputInjector::TouchUp(501, {10, 10});
    // The first frame reports the finger as Ended, the second drops it and frees id 0.
    Step(2);
    EXPECT_FALSE(Input::GetMouseButton(0)); // the first finger released the emulated button
    InputInjector::TouchDown(503, {30, 30});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // Touches are listed by age, not by id: the finger with id 1 has moved up to index 0, and the
    // new one takes id 0 at index 1.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0); // id 0 was free again
    EXPECT_NEAR(Input::GetTouch(1).position.y, 30, 0.01);
}

TEST_F(InputTest, FocusLossReleasesEverythingHeld) {
    InputInjector::KeyDown(KeyCode::W);
    InputInjector::PointerDown({50, 50});
    InputInjector::GamepadStick({1, 0});
    // Five frames let the W axis ramp to about 5 / 60 * 3 = 0.25, so there is something to reset.
    Step(5);
    ASSERT_GT(Input::GetAxis("Vertical"), 0.0f);
    // Held keys and buttons get a normal up edge, but the touch ends as Canceled, and the axes
    // drop straight to 0 instead of ramping back.
    InputInjector::FocusLost();
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, KeyAxesRampSnapAndYieldToAStrongerStick) {
    InputInjector::KeyDown(KeyCode::RightArrow);
    Step(10); // 10 / 60 s at 3 units a second
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 0.02f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    Step(30);
    // 40 frames at 3 units a second would reach 2, so the value is held at 1.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);

    InputInjector::KeyUp(KeyCode::RightArrow);
    InputInjector::KeyDown(KeyCode::A);
    Step();
    // One frame of ramp is 3 / 60 = 0.05. Without the snap the value would still be close to 1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 0.01f); // snapped through 0, not ramped down

    InputInjector::KeyUp(KeyCode::A);
    Step(60);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    InputInjector::GamepadStick({0.1f, -1.0f}); // x inside the dead zone
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), -1.0f, 1e-3f);
    InputInjector::KeyDown(KeyCode::W);
    Step(3);
    // After three frames W has reached only about 0.15, so the stick's -1 is larger in size and
    // wins.
    EXPECT_NEAR(Input::GetAxis("Vertical"), -1.0f, 1e-3f); // the stick is stronger than a ramping key
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_TRUE(Logged("unknown axis \"Jump\""));
}

TEST_F(InputTest, ScrollLastsOneFrame) {
    InputInjector::Scroll({0, 2});
    Step();
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 2);
    Step();
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 0);
}

} // namespace
