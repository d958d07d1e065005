// The time-scale owner: hit-stops, recovery, freezes.
#include "battle/match/Slow.h"
#include "tests/testkit/TestApp.h"

using namespace engine;

namespace {
using SlowTest = testkit::TestApp;
}

TEST_F(SlowTest, HitStopRunsInScaledTimeThenRecoversOverAboutNineFrames) {
    Slow* slow = GameObject::Create("Slow")->AddComponent<Slow>();
    Step();
    // Only the duration is written, no scale, yet the next frame must show a scale of 0.1 and a
    // physics step of 0.02 * 0.1 = 0.002.
    slow->duration = 0.01f; // a hit-stop
    Step();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.002f) << "the physics step follows the time scale";
    int recover = 0;
    // The cap of 20 frames ends the loop if the scale never gets back to 1; the 8 to 11 band below
    // then fails instead of the test hanging.
    while (Time::timeScale() < 1.0f && recover < 20) {
        Step();
        ++recover;
    }
    EXPECT_GE(recover, 8);
    EXPECT_LE(recover, 11);
    Step(); // the step follows the scale of the frame before
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(SlowTest, ZeroScaleNeverRunsOutAndForcePauseHoldsTheCountdown) {
    Slow* slow = GameObject::Create("Slow")->AddComponent<Slow>();
    slow->SlowDown(1e13f, 0.0f); // tutorial freeze
    Step(120);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    slow->SlowDown(0.0f, 1.0f);
    Step(15);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    slow->SlowDown(0.5f, 0.2f);
    Step();
    slow->ForcePause(true);
    float left = slow->duration;
    Step(60);
    EXPECT_EQ(slow->duration, left);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // No Step follows, so ForcePause(false) itself has to put the 0.2 back.
    slow->ForcePause(false);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f) << "back to the slow that was running";
}
