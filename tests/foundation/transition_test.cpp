// The full-screen fade behind scene changes.
#include "foundation/Transition.h"

#include "engine/ui/Image.h"
#include "tests/testkit/TestApp.h"

namespace {
using TransitionTest = testkit::TestApp;
}

// Starts a fade and samples it by time: partly transparent and blocking touches at 0.5 s, finished
// by 1.1 s with the callback run, touches let through and the same object still in place.
TEST_F(TransitionTest, FadeBlocksTouchesUntilItEndsThenCallsBack) {
    bool done = false;
    Transition::DoFade(1.0f, 1.0f, [&] { done = true; });
    Transition* t = Transition::Instance();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->image->raycastTarget());
    StepSeconds(0.5f);
    EXPECT_GT(t->image->color().a, 0.2f);
    EXPECT_LT(t->image->color().a, 0.8f);
    StepSeconds(0.6f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(t->image->raycastTarget());
    EXPECT_EQ(Transition::Instance(), t) << "one fade object for the run";
}
