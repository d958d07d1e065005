// The Transform shortcuts: moves, rotation modes, scale, blendable tweens, jump, punch, shake.
#include "engine/tween/Tweening.h"
#include "tests/testkit/TestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace engine;

namespace {

// The child hangs from a parent at x = 100, so its world and local x differ by 100 and a shortcut
// that mixes up the two spaces misses its target. Linear ease keeps the expected values simple: a
// fraction of the time is the same fraction of the way.
class TransformTweenTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        Tweens::SetDefaultEase(Ease::Linear);
        parent = GameObject::Create("parent")->transform();
        parent->SetPosition(Vec3(100, 0, 0));
        t = GameObject::Create("moved", parent)->transform();
    }
    // Steps of 0.1 s, so five frames are half of a 1 s tween and eleven run safely past its end.
    void Frames(int n) { Step(n, 0.1f); }
    /// Degrees between two rotations.
    static float Off(const Quat& a, const Quat& b) { return Quaternion::Angle(a, b); }

    Transform* parent = nullptr;
    Transform* t = nullptr;
};

// Compares each component on its own, so a failure shows the axis, and `what` tells which case or
// moment it was.
void ExpectVec(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3) << what;
}

struct MoveCase {
    const char* name;
    std::function<Tween(Transform*)> start;
    Vec3 from, halfway, end; // local positions; the parent sits at x = 100
};

TEST_F(TransformTweenTest, MovesWorldLocalAndPerAxis) {
    // World targets are written with the parent's offset: x = 110 in the world is 10 locally. The
    // single-axis rows start from 1 on the other axes, which must still be 1 at the end. The
    // relative row adds to its start: z goes from 1 to 1 + 2 = 3.
    const MoveCase cases[] = {
        {"DOMove",
         [](Transform* t) { return DOMove(t, Vec3(110, 2, 4), 1.0f); },
         {0, 0, 0},
         {5, 1, 2},
         {10, 2, 4}},
        {"DOLocalMove",
         [](Transform* t) { return DOLocalMove(t, Vec3(10, 2, 4), 1.0f); },
         {0, 0, 0},
         {5, 1, 2},
         {10, 2, 4}},
        {"DOMoveX", [](Transform* t) { return DOMoveX(t, 110.0f, 1.0f); }, {0, 1, 1}, {5, 1, 1}, {10, 1, 1}},
        {"DOLocalMoveY",
         [](Transform* t) { return DOLocalMoveY(t, 5.0f, 1.0f); },
         {0, 1, 1},
         {0, 3, 1},
         {0, 5, 1}},
        {"DOLocalMoveZ",
         [](Transform* t) { return DOLocalMoveZ(t, -1.0f, 1.0f); },
         {0, 1, 1},
         {0, 1, 0},
         {0, 1, -1}},
        {"DOMoveZ relative",
         [](Transform* t) { return DOMoveZ(t, 2.0f, 1.0f).SetRelative(); },
         {0, 1, 1},
         {0, 1, 2},
         {0, 1, 3}},
    };
    for (const MoveCase& c : cases) {
        // The position has to be set before the tween is made and run, since the tween starts from
        // where the object is.
        t->SetLocalPosition(c.from);
        Tween tween = c.start(t);
        Frames(5);
        ExpectVec(t->localPosition(), c.halfway, c.name);
        // Eleven frames in all for a 1 s tween. The spare one absorbs rounding in the summed 0.1 s
        // steps and ensures the tween has ended before the next case moves the same object.
        Frames(6);
        ExpectVec(t->localPosition(), c.end, c.name);
        EXPECT_FALSE(tween.IsActive()) << c.name;
    }
}

TEST_F(TransformTweenTest, SpeedBasedMoveTakesDistanceOverSpeed) {
    // With SetSpeedBased the 20 is units per second. The child starts at world x = 100, so 10
    // units take 10 / 20 = 0.5 s, and 0.3 s covers 6 of them.
    Tween tween = DOMove(t, Vec3(110, 0, 0), 20.0f).SetSpeedBased();
    Frames(3);
    EXPECT_NEAR(t->localPosition().x, 6.0f, 1e-3);
    EXPECT_NEAR(tween.Duration(), 0.5f, 1e-5);
    Frames(3);
    EXPECT_FALSE(tween.IsActive());
}

struct RotateCase {
    const char* name;
    Quat start;
    Vec3 end;
    RotateMode mode;
    float at; // seconds of a 1 s linear tween
    Quat expected;
};

TEST_F(TransformTweenTest, RotateModes) {
    // A quarter turn about z separates the world y axis from the object's own. The added turn then
    // stands left of `tilted` for the world axis and right of it for the local one, and the two
    // products differ.
    const Quat tilted = Quaternion::Euler(0, 0, 90);
    // clang-format off
    const RotateCase cases[] = {
        // The short way round: 270 is reached by turning -90.
        {"fast", QuatIdentity, {0, 270, 0}, RotateMode::Fast, 0.5f, Quaternion::Euler(0, -45, 0)},
        // Exactly end - start: 720 is two full turns, so 0.3 s in is 216 degrees.
        {"beyond 360", QuatIdentity, {0, 720, 0}, RotateMode::FastBeyond360, 0.3f, Quaternion::Euler(0, 216, 0)},
        {"world add", tilted, {0, 90, 0}, RotateMode::WorldAxisAdd, 1.0f, Quaternion::Euler(0, 90, 0) * tilted},
        {"local add", tilted, {0, 90, 0}, RotateMode::LocalAxisAdd, 1.0f, tilted * Quaternion::Euler(0, 90, 0)},
        {"local add halfway", tilted, {0, 90, 0}, RotateMode::LocalAxisAdd, 0.5f, tilted * Quaternion::Euler(0, 45, 0)},
    };
    // clang-format on
    for (const RotateCase& c : cases) {
        t->SetLocalRotation(c.start);
        DOLocalRotate(t, c.end, 1.0f, c.mode);
        // Seconds to frames of 0.1 s, rounded because a product a hair under a whole number would
        // lose a frame if truncated.
        Frames(static_cast<int>(std::lround(c.at * 10)));
        EXPECT_LT(Off(t->localRotation(), c.expected), 0.05f) << c.name;
        // Plays the rest of the turn out, and KillAll then clears the field so that no tween
        // reaches into the next case.
        Frames(12);
        Tweens::KillAll();
    }
}

TEST_F(TransformTweenTest, RelativeTurnBeyond360ComesToRestAtTheTarget) {
    // Spin by (720 - yaw) so the object ends facing yaw 0 after passing 360.
    t->SetLocalEulerAngles(Vec3(0, 30, 0));
    // Yaw reads back as about 30, so the relative turn is 690 degrees. Halfway that is 30 + 345 =
    // 375, which faces the same way as 15, and the end is 720, the same as no rotation.
    float yaw = t->localEulerAngles().y;
    DOLocalRotate(t, Vec3(0, 720 - yaw, 0), 1.0f, RotateMode::FastBeyond360).SetRelative();
    Frames(5);
    EXPECT_LT(Off(t->localRotation(), Quaternion::Euler(0, 30 + 345, 0)), 0.05f);
    Frames(6);
    EXPECT_LT(Off(t->localRotation(), QuatIdentity), 0.05f);
}

TEST_F(TransformTweenTest, WorldRotationAndQuaternionSlerp) {
    // With the parent turned by 90, a world yaw of 180 must come out as a local yaw of 90. This
    // tells DORotate from its local counterpart.
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    DORotate(t, Vec3(0, 180, 0), 1.0f);
    Frames(11);
    EXPECT_LT(Off(t->rotation(), Quaternion::Euler(0, 180, 0)), 0.05f);
    EXPECT_LT(Off(t->localRotation(), Quaternion::Euler(0, 90, 0)), 0.05f);

    // The parent stays turned, which makes no difference here because the quaternion tween and its
    // check are both local.
    t->SetLocalRotation(QuatIdentity);
    DOLocalRotateQuaternion(t, Quaternion::Euler(90, 0, 0), 1.0f);
    Frames(5);
    EXPECT_LT(Off(t->localRotation(), Quaternion::Euler(45, 0, 0)), 0.05f);
}

TEST_F(TransformTweenTest, ScaleWholeAndPerAxis) {
    DOScale(t, 3.0f, 1.0f);
    Frames(5);
    ExpectVec(t->localScale(), Vec3(2), "uniform halfway");
    Frames(6);
    // Starts from the scale of 3 that the first tween left, so only y may drop to 1 while x and z
    // stay at 3.
    DOScaleY(t, 1.0f, 1.0f);
    Frames(11);
    ExpectVec(t->localScale(), Vec3(3, 1, 3), "per axis");
}

TEST_F(TransformTweenTest, BlendableTweensAddUp) {
    t->SetLocalPosition(Vec3(1, 1, 1));
    // Each blendable tween adds its own share instead of writing an absolute position. After 0.5 s
    // x is 1 + 2 - 1 = 2, and y is 1 + 2 = 3 because the shorter tween is done, so its OutBack
    // overshoot no longer shows. The end is x = 1 + 4 - 2 = 3.
    DOBlendableLocalMoveBy(t, Vec3(4, 0, 0), 1.0f);
    DOBlendableLocalMoveBy(t, Vec3(0, 2, 0), 0.5f).SetEase(Ease::OutBack);
    DOBlendableLocalMoveBy(t, Vec3(-2, 0, 0), 1.0f);
    Frames(5);
    ExpectVec(t->localPosition(), Vec3(2, 3, 1), "halfway");
    // Something else moving the object at the same time is kept too.
    t->SetLocalPosition(t->localPosition() + Vec3(0, 0, 5));
    Frames(6);
    ExpectVec(t->localPosition(), Vec3(3, 3, 6), "end");

    t->SetLocalScale(Vec3(1));
    // Scale amounts are added, not multiplied: 1 + 1 + 0.5 = 2.5. The two turns share an axis, so
    // they sum to 90 degrees whatever order they are applied in.
    DOBlendableScaleBy(t, Vec3(1), 1.0f);
    DOBlendableScaleBy(t, Vec3(0.5f), 1.0f);
    t->SetLocalRotation(QuatIdentity);
    DOBlendableLocalRotateBy(t, Vec3(0, 45, 0), 1.0f);
    DOBlendableLocalRotateBy(t, Vec3(0, 45, 0), 0.5f);
    Frames(11);
    ExpectVec(t->localScale(), Vec3(2.5f), "scale");
    EXPECT_LT(Off(t->localRotation(), Quaternion::Euler(0, 90, 0)), 0.05f);
}

TEST_F(TransformTweenTest, RelativeMovesAddUpOneAfterAnother) {
    t->SetLocalPosition(Vec3(0));
    // The second move is made once the first has reached 2, so its relative 3 counts from there
    // and ends at 5. Twelve frames leave two spare over the 1 s that both need.
    DOLocalMoveX(t, 2.0f, 0.5f).SetRelative().OnComplete([this] {
        DOLocalMoveX(t, 3.0f, 0.5f).SetRelative();
    });
    Frames(12);
    EXPECT_NEAR(t->localPosition().x, 5.0f, 1e-3);
}

TEST_F(TransformTweenTest, JumpReachesItsPowerAboveTheLine) {
    t->SetLocalPosition(Vec3(0));
    DOLocalJump(t, Vec3(10, 4, 0), 2.0f, 1, 1.0f);
    Frames(5);
    ExpectVec(t->localPosition(), Vec3(5, 2 + 2, 0), "apex: line height 2 plus the power");
    Frames(6);
    ExpectVec(t->localPosition(), Vec3(10, 4, 0), "landing");

    t->SetLocalPosition(Vec3(0));
    // Two hops in 1 s take 0.5 s each, so the fifth frame (i == 4) is the landing between them.
    DOLocalJump(t, Vec3(8, 0, 0), 1.0f, 2, 1.0f);
    float highest = 0;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        highest = std::max(highest, t->localPosition().y);
        if (i == 4) {
            EXPECT_NEAR(t->localPosition().y, 0.0f, 1e-3) << "lands between the two hops";
        }
    }
    // A hop peaks at 0.25 s, between two frames. The nearest samples are at 0.2 and 0.3 s, where a
    // parabola of height 1 reaches 4 * 0.4 * 0.6 = 0.96, hence the wide tolerance.
    EXPECT_NEAR(highest, 1.0f, 0.05f);
}

TEST_F(TransformTweenTest, PunchSwingsAndReturns) {
    t->SetLocalScale(Vec3(1));
    DOPunchScale(t, Vec3(0.5f), 1.0f, 10, 1.0f);
    float lowest = 1, highest = 1;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        lowest = std::min(lowest, t->localScale().x);
        highest = std::max(highest, t->localScale().x);
        // The swing may not exceed the punch of 0.5 in either direction. The last frame is checked
        // more strictly below, against the rest scale.
        if (i < 9) {
            EXPECT_LE(std::fabs(t->localScale().x - 1), 0.5f + 1e-4);
        }
    }
    EXPECT_GT(highest, 1.2f);
    EXPECT_LT(lowest, 0.8f) << "elasticity 1 swings past the start";
    ExpectVec(t->localScale(), Vec3(1), "back at rest");

    t->SetLocalPosition(Vec3(0));
    DOPunchPosition(t, Vec3(0, 2, 0), 1.0f, 10, 0.0f);
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_GE(t->localPosition().y, -1e-4) << "elasticity 0 never passes the start";
    }
    ExpectVec(t->localPosition(), Vec3(0), "back at rest");
    DOPunchRotation(t, Vec3(0, 0, 30), 0.5f);
    Frames(2);
    EXPECT_GT(Off(t->localRotation(), QuatIdentity), 1.0f);
    Frames(4);
    EXPECT_LT(Off(t->localRotation(), QuatIdentity), 0.05f);
}

TEST_F(TransformTweenTest, ShakeStaysWithinStrengthAndReplaysWithTheSeed) {
    auto run = [&] {
        // Seeding comes before the shake is made, so both runs draw the same random numbers. Ten
        // frames play out the whole 1 s, which keeps the first shake from disturbing the second.
        Random::InitState(99);
        t->SetLocalPosition(Vec3(0));
        DOShakePosition(t, 1.0f, Vec3(1, 2, 0), 10, 90.0f);
        std::vector<Vec3> path;
        for (int i = 0; i < 10; ++i) {
            Frames(1);
            path.push_back(t->localPosition());
        }
        return path;
    };
    std::vector<Vec3> first = run();
    // Skips the last sample, which has its own check. Writing i + 1 < size() also avoids the
    // unsigned wrap that size() - 1 would have on an empty path.
    for (size_t i = 0; i + 1 < first.size(); ++i) {
        EXPECT_LE(std::fabs(first[i].x), 1.0f + 1e-4);
        EXPECT_LE(std::fabs(first[i].y), 2.0f + 1e-4);
        EXPECT_FLOAT_EQ(first[i].z, 0.0f) << "no strength on z";
    }
    // A shake that never moved would pass the limits above, so one early sample must be clearly
    // away from rest.
    EXPECT_GT(glm::length(first[2]), 0.1f);
    ExpectVec(first.back(), Vec3(0), "back at rest");
    std::vector<Vec3> second = run();
    for (size_t i = 0; i < first.size(); ++i)
        ExpectVec(second[i], first[i], "same seed, same shake");

    DOShakeRotation(t, 0.5f, 20.0f);
    Frames(2);
    EXPECT_GT(Off(t->localRotation(), QuatIdentity), 0.5f);
    Frames(4);
    EXPECT_LT(Off(t->localRotation(), QuatIdentity), 0.05f);
}

TEST_F(TransformTweenTest, IncrementalSpinKeepsTurning) {
    t->SetLocalRotation(QuatIdentity);
    // Each loop starts where the last one ended, so the angle grows by 90 every 0.5 s. Two frames
    // after 270 it has gained 0.2 / 0.5 * 90 = 36 more, giving 306.
    Tween spin = DOLocalRotate(t, Vec3(0, 90, 0), 0.5f, RotateMode::FastBeyond360)
                     .SetRelative()
                     .SetLoops(-1, LoopType::Incremental);
    Frames(15); // 1.5 s: three quarter turns
    EXPECT_LT(Off(t->localRotation(), Quaternion::Euler(0, 270, 0)), 0.05f);
    Frames(2);
    EXPECT_LT(Off(t->localRotation(), Quaternion::Euler(0, 306, 0)), 0.05f);
    // The spin was given no id or target here, yet it is found by the transform it turns.
    Tweens::Kill(t);
    EXPECT_FALSE(spin.IsActive());
}

} // namespace
