// Keyboard and gamepad focus: moves between reachable controls, Enter on the focus only, the frame,
// a pointer hiding it, a lost focus finding the nearest control, a stick keeping the arrows, held
// directions repeating on real time and the pad's stick read with hysteresis.
#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Joystick.h"

#include <SDL_gamecontroller.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>

using namespace engine;
using namespace uitest;

namespace {

class FocusTest : public UiTest {
protected:
    /// A 3 x 2 grid of buttons (a b c over d e f), 200 px apart, counting their clicks.
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        RectTransform* root = canvas->GetComponent<RectTransform>();
        const char* names[] = {"a", "b", "c", "d", "e", "f"};
        for (int i = 0; i < 6; ++i)
            grid[i] = CountingButton(root, names[i], {150, 150}, {-200.0f + 200.0f * (i % 3), i < 3 ? 100.0f : -100.0f},
                                     clicks[i]);
        Step();
    }
    std::string Focused() const {
        const Selectable* f = FocusNavigator::focused();
        return f ? f->gameObject()->name() : "none";
    }
    void Key(KeyCode k) {
        InputInjector::KeyPress(k);
        Step(2);
    }

    Canvas* canvas = nullptr;
    std::array<Button*, 6> grid{};
    std::array<int, 6> clicks{};
};

TEST_F(FocusTest, ArrowsAndTheDpadMoveToTheNearestControlThatWay) {
    struct Case {
        const char* from;
        KeyCode key;
        const char* to;
    } cases[] = {
        {"e", KeyCode::LeftArrow, "d"}, {"e", KeyCode::RightArrow, "f"}, {"e", KeyCode::UpArrow, "b"},
        {"b", KeyCode::DownArrow, "e"}, {"a", KeyCode::LeftArrow, "a"}, // nothing further: it stays
        {"f", KeyCode::UpArrow, "c"},   {"d", KeyCode::RightArrow, "e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + std::to_string(static_cast<int>(c.key)));
        for (Button* b : grid)
            if (b->gameObject()->name() == c.from) FocusNavigator::Focus(b);
        Key(c.key);
        EXPECT_EQ(Focused(), c.to);
    }
    // The pad's d-pad moves it the same way.
    FocusNavigator::Focus(grid[0]);
    InputInjector::GamepadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Step();
    InputInjector::GamepadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    Step();
    EXPECT_EQ(Focused(), "b");
}

TEST_F(FocusTest, TheFirstArrowFocusesTheControlNearestTheMiddleAndTheFrameFollows) {
    EXPECT_EQ(FocusNavigator::frame(), nullptr) << "no frame before a navigation key";
    Key(KeyCode::DownArrow);
    ASSERT_NE(FocusNavigator::focused(), nullptr);
    const std::string first = Focused();
    EXPECT_TRUE(first == "b" || first == "e") << first;
    RectTransform* frame = FocusNavigator::frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->ContainsScreenPoint(Center(FocusNavigator::focused())));
    EXPECT_FALSE(frame->ContainsScreenPoint(Center(grid[0]))) << "around the focus only";
    Key(KeyCode::LeftArrow);
    EXPECT_TRUE(FocusNavigator::frame()->ContainsScreenPoint(Center(FocusNavigator::focused())));
}

TEST_F(FocusTest, EnterPressesTheFocusedControlOnlyNotAShortcutButton) {
    grid[5]->SetShortcut(Input::Action::Submit);
    Key(KeyCode::Return);
    EXPECT_EQ(clicks[5], 1) << "without a focus Enter is the shortcut's";
    FocusNavigator::Focus(grid[0]);
    Key(KeyCode::Return);
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(clicks[5], 1) << "the focus took Enter";
}

TEST_F(FocusTest, CoveredControlsAreOutOfReachAndALostFocusMovesToTheNearestLeft) {
    // A panel over the top row: only the bottom row can be reached.
    Box(canvas->GetComponent<RectTransform>(), "Panel", {700, 200}, {0, 100});
    Step();
    EXPECT_FALSE(FocusNavigator::Reachable(grid[1]));
    EXPECT_TRUE(FocusNavigator::Reachable(grid[4]));
    FocusNavigator::Focus(grid[3]);
    Key(KeyCode::UpArrow);
    EXPECT_EQ(Focused(), "d") << "nothing reachable above";

    FocusNavigator::Focus(grid[4]);
    grid[4]->gameObject()->SetActive(false); // its panel closed
    Step(2);
    const std::string now = Focused();
    EXPECT_TRUE(now == "d" || now == "f") << now << ": the nearest control left";

    for (Button* b : grid) b->gameObject()->SetActive(false);
    Step(2);
    StepSeconds(FocusNavigator::kRehomeSeconds + 0.2f);
    EXPECT_EQ(FocusNavigator::focused(), nullptr) << "nothing left: the focus goes";
    EXPECT_EQ(FocusNavigator::frame(), nullptr);
}

TEST_F(FocusTest, APointerPressHidesTheFocus) {
    FocusNavigator::Focus(grid[0]);
    Tap(Center(grid[2]));
    EXPECT_EQ(FocusNavigator::focused(), nullptr);
    EXPECT_EQ(FocusNavigator::frame(), nullptr);
    EXPECT_EQ(clicks[2], 1) << "the tap itself still clicks";
}

TEST_F(FocusTest, AStickThatTakesTheKeysKeepsTheArrowsAndTabStillWalks) {
    Image* pad = Box(canvas->GetComponent<RectTransform>(), "Stick", {100, 100}, {0, -700});
    auto* stick = pad->gameObject()->AddComponent<Joystick>();
    Step(2);
    Key(KeyCode::DownArrow);
    EXPECT_EQ(FocusNavigator::focused(), nullptr) << "the arrows steer the stick";

    // Tab in reading order from the top-left, wrapping; Shift+Tab back.
    std::string order;
    for (int i = 0; i < 7; ++i) {
        Key(KeyCode::Tab);
        order += Focused();
    }
    EXPECT_EQ(order, "abcdefa");
    InputInjector::KeyDown(KeyCode::LeftShift);
    Key(KeyCode::Tab);
    InputInjector::KeyUp(KeyCode::LeftShift);
    Step();
    EXPECT_EQ(Focused(), "f");

    // The pad's stick walks the hero too: it drops the focus and moves nothing.
    InputInjector::GamepadStick({0.9f, 0.0f});
    Step(3);
    InputInjector::GamepadStick({0.0f, 0.0f});
    Step(2);
    EXPECT_EQ(FocusNavigator::focused(), nullptr) << "the pad's stick steers the stick";
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "a");

    // Walking with the keys drops it; a stick without the keys leaves the arrows to the focus.
    InputInjector::KeyDown(KeyCode::UpArrow);
    Step(3);
    InputInjector::KeyUp(KeyCode::UpArrow);
    Step();
    EXPECT_EQ(FocusNavigator::focused(), nullptr);
    stick->SetKeyboardControl(false);
    Step(2);
    Key(KeyCode::DownArrow);
    EXPECT_NE(FocusNavigator::focused(), nullptr);
}

/// Two rows of eight buttons, 120 px apart, for held moves: the focus's column and row tell how
/// many moves a hold made.
class FocusRepeatTest : public FocusTest {
protected:
    void SetUp() override {
        FocusTest::SetUp();
        for (Button* b : grid) b->gameObject()->SetActive(false);
        RectTransform* root = canvas->GetComponent<RectTransform>();
        for (int i = 0; i < 16; ++i)
            rows[i] = CountingButton(root, ("r" + std::to_string(i)).c_str(), {90, 90},
                                     {-420.0f + 120.0f * (i % 8), i < 8 ? 100.0f : -100.0f}, clicks[0]);
        Step();
    }
    /// The focus's column and row (0 top), or -1, -1.
    std::pair<int, int> Cell() const {
        for (int i = 0; i < 16; ++i)
            if (FocusNavigator::focused() == rows[i]) return {i % 8, i / 8};
        return {-1, -1};
    }
    /// A stick reading after Input's dead zone, injected as the raw axes that give it.
    static void Stick(Vec2 v) {
        auto raw = [](float a) { return a == 0.0f ? 0.0f : std::copysign(0.19f + 0.81f * std::fabs(a), a); };
        InputInjector::GamepadStick({raw(v.x), raw(v.y)});
    }

    std::array<Button*, 16> rows{};
};

TEST_F(FocusRepeatTest, AHeldDirectionRepeatsOnRealTimeWhateverTheFrameRate) {
    // Moves at the press, then at 0.4 s, 0.52, 0.64, 0.76, 0.88: at each check, seconds after the
    // press, the focus has moved that many columns, at 20, 60 or 144 frames a second.
    struct Check {
        float seconds;
        int column;
    };
    const Check checks[] = {{0.02f, 1}, {0.3f, 1}, {0.46f, 2}, {0.58f, 3}, {0.70f, 4}, {0.94f, 6}};
    struct Source {
        const char* name;
        std::function<void(bool)> hold;
    };
    const Source sources[] = {
        {"arrow", [](bool on) { on ? InputInjector::KeyDown(KeyCode::RightArrow) : InputInjector::KeyUp(KeyCode::RightArrow); }},
        {"d-pad", [](bool on) { InputInjector::GamepadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, on); }},
        {"stick", [](bool on) { Stick({on ? 0.9f : 0.0f, 0.0f}); }},
    };
    for (const Source& src : sources)
        for (const float dt : {1.0f / 20.0f, 1.0f / 60.0f, 1.0f / 144.0f}) {
            SCOPED_TRACE(std::string(src.name) + " at " + std::to_string(1.0f / dt) + " fps");
            FocusNavigator::Focus(rows[0]);
            src.hold(true);
            Step(1, dt); // the press lands in this frame
            const float pressed = Time::unscaledTime();
            for (const Check& c : checks) {
                while (Time::unscaledTime() - pressed < c.seconds - 1e-4f) Step(1, dt);
                EXPECT_EQ(Cell().first, c.column) << c.seconds << " s after the press";
            }
            src.hold(false);
            Step(1, dt);
            const int released = Cell().first;
            Step(static_cast<int>(0.6f / dt), dt);
            EXPECT_EQ(Cell().first, released) << "let go: no more moves";
        }
}

TEST_F(FocusRepeatTest, TheStickMovesOncePerPushWithHysteresis) {
    // Readings after the dead zone, each held for a few frames (well short of the repeat), from
    // the bottom row's fourth button; then where the focus stands.
    struct Case {
        const char* name;
        std::vector<Vec2> readings;
        int column, row;
    } cases[] = {
        {"a push", {{0.7f, 0}}, 4, 1},
        {"a push to the left", {{-0.7f, 0}}, 2, 1},
        {"short of the press", {{0.5f, 0}}, 3, 1},
        {"wavering above the release", {{0.7f, 0}, {0.45f, 0}, {0.7f, 0}, {0.4f, 0}, {0.8f, 0}}, 4, 1},
        {"let go between pushes", {{0.7f, 0}, {0.2f, 0}, {0.7f, 0}}, 5, 1},
        {"a diagonal goes the larger way", {{0.7f, 0.4f}}, 4, 1},
        {"a turn to another way", {{0.7f, 0}, {0.4f, 0.8f}}, 4, 0},
        {"a weaker other way keeps the first", {{0.7f, 0}, {0.6f, 0.5f}}, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FocusNavigator::Focus(rows[11]);
        for (const Vec2 v : c.readings) {
            Stick(v);
            Step(4);
        }
        Stick({0, 0});
        Step(2);
        EXPECT_EQ(Cell(), std::make_pair(c.column, c.row));
    }
}

} // namespace
