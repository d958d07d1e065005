// Keyboard and gamepad focus: moves between reachable controls, Enter on the focus only, the frame,
// a pointer hiding it, a lost focus finding the nearest control, and a stick keeping the arrows.
#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Joystick.h"

#include <SDL_gamecontroller.h>

#include <array>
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

} // namespace
