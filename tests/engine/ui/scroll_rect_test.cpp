/*
 * Drives a horizontal scroll view with injected pointer events and checks where its content ends
 * up. Drag plays one pointer move per frame, and the tests then read the content's x position and
 * the view's velocity. The content is 3200 wide in a view of 800, so x runs from 0 at the start to
 * -2400 at the end.
 */
#include "UiFixture.h"

#include "engine/ui/ScrollRect.h"

using namespace engine;
using uitest::UiTest;

namespace {

class ScrollTest : public UiTest {
protected:
    ScrollRect* view = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        view = UiBuilder::AddScrollView(MakeCanvas()->rectTransform(), "View", {800, 400});
        view->content()->SetSizeDelta({3200, 400});
        // Lets the layout settle before the first pointer event is aimed at the view.
        Step();
    }
    float X() const { return view->content()->anchoredPosition().x; }
    /// Drags from the view's centre by `dx` in `steps` frames, optionally releasing.
    void Drag(float dx, int steps, bool release) {
        Vec2 p = Center(view);
        InputInjector::PointerDown(p);
        Step();
        for (int i = 1; i <= steps; ++i) {
            // Counting from 1 puts the last move exactly on dx. Without a release the pointer
            // stays down, so a test can carry on with the same drag.
            InputInjector::PointerMove(p + Vec2(dx * static_cast<float>(i) / static_cast<float>(steps), 0));
            Step();
        }
        if (release) {
            InputInjector::PointerUp(p + Vec2(dx, 0));
            Step();
        }
    }
};

TEST_F(ScrollTest, ADragMovesTheContentWithTheFinger) {
    Drag(-300, 6, false);
    // The drag starts once past the threshold, from where the finger was then.
    EXPECT_NEAR(X(), -300 + 50, 1.0f);
    EXPECT_TRUE(view->isDragging());
    InputInjector::PointerMove(Center(view) + Vec2(-100, 0));
    Step();
    // The finger jumps back to -100, and the content follows from the same origin to -50.
    EXPECT_NEAR(X(), -100 + 50, 1.0f);
}

TEST_F(ScrollTest, AReleaseKeepsGoingAndSlowsDown) {
    Drag(-400, 8, true);
    float atRelease = X();
    float v0 = view->velocity().x;
    ASSERT_LT(v0, -1000.0f);
    Step(10);
    float v1 = view->velocity().x;
    EXPECT_LT(X(), atRelease - 50); // still moving left
    EXPECT_GT(v1, v0);              // but slower
    EXPECT_LT(v1, 0.0f);
    StepSeconds(4);
    // Decay by a constant factor would only approach zero, so an exact 0 needs a cut-off at low
    // speed.
    EXPECT_EQ(view->velocity().x, 0.0f);
    float rest = X();
    Step(10);
    EXPECT_EQ(X(), rest);
}

TEST_F(ScrollTest, DecelerationRateSetsHowMuchSpeedSurvivesASecond) {
    // Without limits no edge can change the speed. From -1000, a rate of 0.5 leaves -500 after a
    // second and 0.1 leaves -100, each within 5 percent.
    view->SetMovementType(ScrollRect::MovementType::Unrestricted);
    for (float rate : {0.5f, 0.1f}) {
        view->SetDecelerationRate(rate);
        view->SetVelocity({-1000, 0});
        StepSeconds(1.0f);
        EXPECT_NEAR(view->velocity().x, -1000 * rate, 1000 * rate * 0.05f) << rate;
        view->StopMovement();
    }
}

TEST_F(ScrollTest, ClampedStopsAtTheEdgeAndElasticSpringsBack) {
    view->SetMovementType(ScrollRect::MovementType::Clamped);
    Drag(300, 6, true); // towards the start: nothing to show there
    EXPECT_EQ(X(), 0.0f);

    view->SetMovementType(ScrollRect::MovementType::Elastic);
    Drag(300, 6, false);
    float stretched = X();
    EXPECT_GT(stretched, 0.0f);
    // 250 is what would be left of 300 after the first step of 50 if the content followed the
    // finger fully.
    EXPECT_LT(stretched, 250.0f); // rubber-banded, less than the finger moved
    InputInjector::PointerUp(Center(view) + Vec2(300, 0));
    StepSeconds(1.0f);
    EXPECT_NEAR(X(), 0.0f, 1.0f);
}

TEST_F(ScrollTest, NormalizedPositionMapsToTheContentRange) {
    view->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(X(), -(3200 - 800), 0.01f);
    view->SetNormalizedPosition({0.5f, 0.0f});
    // Half of the 2400 range.
    EXPECT_NEAR(X(), -1200, 0.01f);
    EXPECT_NEAR(view->horizontalNormalizedPosition(), 0.5f, 1e-4f);
    // The start value lies outside the 0 to 1 range, so the check fails if the listener is not
    // called.
    Vec2 seen{-1};
    view->onValueChanged.AddListener([&seen](Vec2 p) { seen = p; });
    Step();
    view->SetHorizontalNormalizedPosition(0.25f);
    Step();
    EXPECT_NEAR(seen.x, 0.25f, 1e-4f);
}

} // namespace
