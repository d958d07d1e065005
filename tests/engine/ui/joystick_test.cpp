/*
 * Checks that on-screen sticks turn touches, keys and a gamepad stick into the same direction and
 * the same press and release events. Make builds a zone, background and knob round the wanted
 * joystick type and counts its events in downs and ups. Tests then inject input, step a frame and
 * read the axes, which are offsets from the background's centre divided by its radius.
 */
#include "UiFixture.h"

#include "engine/ui/FixedJoystick.h"
#include "engine/ui/RepositionableJoystick.h"

using namespace engine;
using uitest::UiTest;

namespace {

class JoystickTest : public UiTest {
protected:
    RectTransform* zone = nullptr;
    RectTransform* bg = nullptr;
    RectTransform* knob = nullptr;
    int downs = 0, ups = 0;

    /// A 600 x 600 touch zone at the bottom-left holding a 300 px background (radius 150).
    template <typename J> J* Make() {
        // The zone covers 0 to 600 both ways, with the background centred at (300, 300).
        RectTransform* root = MakeCanvas()->rectTransform();
        zone = Box(root, "Zone", {600, 600}, {0, 0})->rectTransform();
        zone->SetAnchors({0, 0}, {0, 0});
        zone->SetPivot({0, 0});
        zone->SetAnchoredPosition({0, 0});
        bg = Box(zone, "Background", {300, 300})->rectTransform();
        knob = Box(bg, "Knob", {100, 100})->rectTransform();
        // The background and knob let hits through, so a press on them lands on the zone, which
        // carries the joystick.
        bg->GetComponent<Image>()->SetRaycastTarget(false);
        knob->GetComponent<Image>()->SetRaycastTarget(false);
        J* j = zone->gameObject()->AddComponent<J>();
        j->SetBackground(bg);
        j->SetHandle(knob);
        j->onPointerDown.AddListener([this] { ++downs; });
        j->onPointerUp.AddListener([this] { ++ups; });
        Step();
        return j;
    }
};

TEST_F(JoystickTest, APointerDrivesTheAxesWithinTheRange) {
    auto* j = Make<FixedJoystick>();
    // Taken before any press. With a radius of 150, a move of 75 px reads 0.5, and one of 600 px
    // would read 4 but is cut to length 1.
    Vec2 c = Center(bg);
    InputInjector::PointerDown(c);
    Step();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(j->Direction(), Vec2(0));
    // Small moves count at once: no drag threshold for a stick.
    InputInjector::PointerMove(c + Vec2(3, 0));
    Step();
    EXPECT_NEAR(j->Horizontal(), 3.0f / 150.0f, 1e-3f);
    InputInjector::PointerMove(c + Vec2(75, 0));
    Step();
    EXPECT_NEAR(j->Horizontal(), 0.5f, 1e-3f);
    EXPECT_NEAR(j->Vertical(), 0.0f, 1e-3f);
    EXPECT_NEAR(knob->anchoredPosition().x, 75, 1e-2f); // handle range 1: the knob follows the finger
    InputInjector::PointerMove(c + Vec2(0, -600));       // far outside: clamped to the rim
    Step();
    EXPECT_NEAR(j->Vertical(), -1.0f, 1e-3f);
    EXPECT_NEAR(glm::length(j->Direction()), 1.0f, 1e-3f);
    // The release comes far outside the zone and still reaches the stick that took the press. Axes
    // and knob go back to zero.
    InputInjector::PointerUp(c + Vec2(0, -600));
    Step();
    EXPECT_EQ(j->Direction(), Vec2(0));
    EXPECT_EQ(knob->anchoredPosition(), Vec2(0));
    EXPECT_EQ(ups, 1);
}

// An offset of 15 px is 0.1, under the dead zone of 0.2, so it reads 0. Past the dead zone the
// value is not rescaled: 60 px reads 0.4, not 0.25. A range of 30 px then replaces the radius, and
// the same 15 px reads 0.5.
TEST_F(JoystickTest, DeadZoneAxisOptionsAndMaxRange) {
    auto* j = Make<FixedJoystick>();
    j->SetDeadZone(0.2f);
    j->SetAxisOptions(Joystick::AxisOptions::Horizontal);
    Vec2 c = Center(bg);
    InputInjector::PointerDown(c + Vec2(15, 0)); // 0.1 of the reach
    Step();
    EXPECT_EQ(j->Horizontal(), 0.0f);
    InputInjector::PointerMove(c + Vec2(60, 90));
    Step();
    EXPECT_NEAR(j->Horizontal(), 0.4f, 1e-3f);
    EXPECT_EQ(j->Vertical(), 0.0f);
    j->SetMaxRange(30); // pixels
    InputInjector::PointerMove(c + Vec2(15, 0));
    Step();
    EXPECT_NEAR(j->Horizontal(), 0.5f, 1e-3f);
    InputInjector::PointerUp(c);
    Step();
}

TEST_F(JoystickTest, KeysDriveTheSameAxesAndEvents) {
    auto* j = Make<FixedJoystick>();
    InputInjector::KeyDown(KeyCode::D);
    InputInjector::KeyDown(KeyCode::UpArrow);
    Step();
    EXPECT_EQ(downs, 1);
    EXPECT_NEAR(j->Horizontal(), 0.7071f, 1e-3f); // diagonal, clamped to the rim
    EXPECT_NEAR(j->Vertical(), 0.7071f, 1e-3f);
    EXPECT_TRUE(j->isPressed());
    InputInjector::KeyUp(KeyCode::UpArrow);
    Step();
    // The aim turns from the diagonal towards D (540 degrees a second), passing the angles between.
    const float turned = glm::degrees(std::atan2(j->Vertical(), j->Horizontal()));
    // Wide bounds: they only ask that one frame has turned the aim part of the way, whatever the
    // exact angle.
    EXPECT_GT(turned, 0.5f);
    EXPECT_LT(turned, 44.5f);
    // The aim rotates at full length. Blending the two directions instead would shorten it, to
    // about 0.92 halfway.
    EXPECT_NEAR(glm::length(j->Direction()), 1.0f, 1e-4f);
    // In 0.1 s the aim can turn 54 degrees, more than the 45 it needed at the start.
    StepSeconds(0.1f);
    EXPECT_NEAR(j->Horizontal(), 1.0f, 1e-5f);
    EXPECT_EQ(downs, 1);
    // A reversal is taken at once, not swept through the sides.
    InputInjector::KeyUp(KeyCode::D);
    InputInjector::KeyDown(KeyCode::A);
    Step();
    EXPECT_NEAR(j->Horizontal(), -1.0f, 1e-5f);
    EXPECT_EQ(downs, 1) << "a change of keys is not a release";
    InputInjector::KeyUp(KeyCode::A);
    // Swapped within one frame, so some key is held at each step and ups stays 0 until D is let
    // go.
    InputInjector::KeyDown(KeyCode::D);
    Step();
    InputInjector::KeyUp(KeyCode::D);
    Step();
    EXPECT_EQ(j->Direction(), Vec2(0));
    EXPECT_EQ(ups, 1); // releasing the keys releases the stick
    InputInjector::GamepadStick({-1, 0});
    Step();
    EXPECT_EQ(j->Horizontal(), -1.0f);
    // The gamepad stick starts a new press, the second after the one the keys made.
    EXPECT_EQ(downs, 2);
    InputInjector::GamepadStick({0, 0});
    Step();
    EXPECT_EQ(ups, 2);
}

// The press is 150 px right of and 120 px above the background's home, so a fixed stick would read
// a hard push. Here the background moves under the finger first, and the full -1 comes from
// dragging 150 px, one radius, to the left. Lifting the finger sends it home.
TEST_F(JoystickTest, RepositionableRecentresWhereTheFingerLands) {
    auto* j = Make<RepositionableJoystick>();
    Vec2 home = Center(bg);
    Vec2 press{450, 420};
    InputInjector::TouchDown(5, press);
    Step();
    EXPECT_NEAR(Center(bg).x, press.x, 1e-2f);
    EXPECT_NEAR(Center(bg).y, press.y, 1e-2f);
    EXPECT_EQ(j->Direction(), Vec2(0)); // centred under the finger, not pushed
    InputInjector::TouchMove(5, press + Vec2(-150, 0));
    Step();
    EXPECT_NEAR(j->Horizontal(), -1.0f, 1e-3f);
    InputInjector::TouchUp(5, press + Vec2(-150, 0));
    Step();
    EXPECT_EQ(ups, 1);
    EXPECT_NEAR(Center(bg).x, home.x, 1e-2f);
}

TEST_F(JoystickTest, OneFingerHoldsTheStickWhileAnotherTapsAButton) {
    auto* j = Make<FixedJoystick>();
    int clicks = 0;
    // Placed in the canvas at about (840, 1260), clear of the 600 px zone, so the second finger
    // hits only the button.
    Button* b = CountingButton(zone->parentRect(), "Fire", {200, 200}, {300, 300}, clicks);
    Vec2 c = Center(bg);
    InputInjector::TouchDown(1, c);
    Step();
    // Both touches change in the same frame. The stick must keep following touch 1 and ignore the
    // press and release of touch 2.
    InputInjector::TouchMove(1, c + Vec2(0, 150));
    InputInjector::TouchDown(2, Center(b));
    Step();
    InputInjector::TouchUp(2, Center(b));
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(j->Vertical(), 1.0f, 1e-3f);
    EXPECT_EQ(ups, 0);
    InputInjector::TouchUp(1, c + Vec2(0, 150));
    Step();
    EXPECT_EQ(ups, 1);
}

TEST_F(JoystickTest, DisablingWhileHeldReleases) {
    auto* j = Make<FixedJoystick>();
    InputInjector::PointerDown(Center(bg) + Vec2(100, 0));
    Step();
    ASSERT_GT(j->Horizontal(), 0.5f);
    // No Step follows: disabling must itself zero the axes and send the release, since the finger
    // is still down.
    j->gameObject()->SetActive(false);
    EXPECT_EQ(j->Direction(), Vec2(0));
    EXPECT_EQ(ups, 1);
}

} // namespace
