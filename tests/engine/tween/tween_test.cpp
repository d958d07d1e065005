// Tweener timing, loops, callbacks, controls and safety, driven by the real frame loop.
#include "engine/tween/Tweening.h"
#include "tests/testkit/TestApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// Frames of 0.1 s, so times read as frame counts / 10.
class TweenTest : public testkit::TestApp {
protected:
    void Frames(int n) { Step(n, 0.1f); }

    /// A linear float tween of `x` from its value to `end` over `duration`.
    Tween Linear(float end, float duration) {
        // The getter and setter go through `this`, so every tween made here drives the same `x`,
        // and two at once would overwrite each other. Linear is set explicitly because the default
        // ease is OutQuad.
        return Tweens::To([this] { return x; }, [this](float v) { x = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    /// Records a callback name in `events`.
    TweenCallback Note(std::string name) {
        // The name is captured by value, since the callback runs long after this parameter is
        // gone.
        return [this, name] { events.push_back(name); };
    }

    // Driven by Linear(). Tests that run several tweens in turn set it back before making the next
    // one, because a tween takes its start from it.
    float x = 0.0f;
    std::vector<std::string> events;
};

TEST_F(TweenTest, ValueMovesOverItsDurationAndAutoKills) {
    Tween t = Linear(10.0f, 1.0f);
    Frames(5);
    EXPECT_NEAR(x, 5.0f, 1e-4);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-5);
    EXPECT_NEAR(t.ElapsedPercentage(), 0.5f, 1e-5);
    Frames(5);
    // The end is compared as an exact float where the halfway point gets a tolerance: the last
    // update must land on the end value itself, whatever error the summed frame times carry.
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCanBeChanged) {
    Tweens::To([this] { return x; }, [this](float v) { x = v; }, 10.0f, 1.0f);
    Frames(5);
    EXPECT_NEAR(x, 7.5f, 1e-3); // 10 * (1 - 0.5^2)

    float y = 0;
    // Changes only tweens made from here on. InQuad at half time gives 10 * 0.5^2 = 2.5, against
    // 7.5 for OutQuad.
    Tweens::SetDefaultEase(Ease::InQuad);
    Tweens::To([&] { return y; }, [&](float v) { y = v; }, 10.0f, 1.0f);
    Frames(5);
    EXPECT_NEAR(y, 2.5f, 1e-3);
}

TEST_F(TweenTest, EveryValueTypeInterpolates) {
    int i = 0;
    Vec2 v2(0);
    Vec3 v3(0);
    Color c = Colors::black;
    Quat q = QuatIdentity;
    Tweens::To([&] { return i; }, [&](int v) { i = v; }, 10, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2(2, 4), 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3(2, 4, 6), 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Colors::white, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return q; }, [&](Quat v) { q = v; }, Quaternion::Euler(0, 90, 0), 1.0f)
        .SetEase(Ease::Linear);
    // At 0.3 of the way each value is 0.3 of its end: 10 gives 3, 4 gives 1.2, 6 gives 1.8, and 90
    // degrees give 27. Black and white are both opaque, so alpha has to stay at 1.
    Frames(3);
    EXPECT_EQ(i, 3);
    EXPECT_NEAR(v2.y, 1.2f, 1e-4);
    EXPECT_NEAR(v3.z, 1.8f, 1e-4);
    EXPECT_NEAR(c.r, 0.3f, 1e-4);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 27, 0)), 0.0f, 0.05f); // slerp is uniform
}

TEST_F(TweenTest, CallbacksFireInOrder) {
    // The delay of 0.25 s falls between frames: two frames reach only 0.2 s, so nothing may have
    // fired yet. Delay and both loops need 0.25 + 2 * 0.5 = 1.25 s, which the twenty further
    // frames cover.
    Linear(10.0f, 0.5f)
        .SetDelay(0.25f)
        .SetLoops(2)
        .OnStart(Note("start"))
        .OnPlay(Note("play"))
        .OnUpdate(Note("update"))
        .OnStepComplete(Note("step"))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    Frames(2);
    EXPECT_TRUE(events.empty()) << "still in its delay";
    Frames(20);
    // Runs of updates collapsed to one entry.
    std::vector<std::string> collapsed;
    // Drops an entry only when it is an update right after another update. A step or complete that
    // fired twice in a row would stay visible and fail the comparison.
    for (const auto& e : events)
        if (collapsed.empty() || collapsed.back() != e || e != "update") collapsed.push_back(e);
    EXPECT_EQ(collapsed, (std::vector<std::string>{"start", "play", "update", "step", "update", "step",
                                                   "complete", "kill"}));
}

// Expected x at 0.3, 1.3 and 2.3 s, the same point inside each of the first three loops, and after
// the last loop.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    float at03, at13, at23, end;
};

TEST_F(TweenTest, LoopTypes) {
    // On its second loop yoyo runs backwards, so 1.3 s reads 10 - 3 = 7, and an even number of
    // loops ends back at 0. Incremental starts each loop 10 higher, which gives 3, 13, 23 and
    // finally 30.
    const LoopCase cases[] = {
        {"restart", 3, LoopType::Restart, 3, 3, 3, 10},
        {"yoyo", 3, LoopType::Yoyo, 3, 7, 3, 10},
        {"yoyo even", 4, LoopType::Yoyo, 3, 7, 3, 0},
        {"incremental", 3, LoopType::Incremental, 3, 13, 23, 30},
    };
    for (const LoopCase& c : cases) {
        x = 0.0f;
        Tween t = Linear(10.0f, 1.0f).SetLoops(c.loops, c.type);
        Frames(3);
        EXPECT_NEAR(x, c.at03, 1e-3) << c.name;
        Frames(10);
        EXPECT_NEAR(x, c.at13, 1e-3) << c.name;
        EXPECT_EQ(t.CompletedLoops(), 1) << c.name;
        Frames(10);
        EXPECT_NEAR(x, c.at23, 1e-3) << c.name;
        // More frames than are left, since 23 have already run. Four loops need 40 in all and get
        // 63, so every case is finished and killed here.
        Frames(10 * c.loops);
        EXPECT_NEAR(x, c.end, 1e-3) << c.name;
        EXPECT_FALSE(t.IsActive()) << c.name;
    }
}

TEST_F(TweenTest, InfiniteLoopsRunUntilKilled) {
    Tween t = Linear(10.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    Frames(103); // 10.3 s: loop 10 (forwards) at 0.3
    EXPECT_TRUE(t.IsActive());
    EXPECT_NEAR(x, 3.0f, 1e-2);
    // An endless tween has no total length, and Duration() reports that as -1.
    EXPECT_EQ(t.Duration(), -1.0f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    float a = 0, b = 0;
    Tween ta = Tweens::To([&] { return a; }, [&](float v) { a = v; }, 10.0f, 1.0f)
                   .OnComplete(Note("a complete"))
                   .OnKill(Note("a kill"));
    Tween tb = Tweens::To([&] { return b; }, [&](float v) { b = v; }, 10.0f, 1.0f)
                   .OnComplete(Note("b complete"))
                   .OnKill(Note("b kill"));
    Frames(3);
    // A plain Kill must leave the value where it stood, while Kill(true) first jumps to the end.
    // So only b gets its complete callback, and it comes before the kill.
    float aBefore = a;
    ta.Kill();
    tb.Kill(true);
    EXPECT_FLOAT_EQ(a, aBefore);
    EXPECT_FLOAT_EQ(b, 10.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a kill", "b complete", "b kill"}));
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
}

TEST_F(TweenTest, GlobalOperationsFindTweensByTargetOrId) {
    GameObject* go = GameObject::Create("owner");
    int marker = 0;
    float v[5] = {};
    // Captures `i` by value because it is gone when make() returns. Each tween lasts 10 s and no
    // frame runs in this test, so only the calls below can end one.
    auto make = [&](int i) {
        return Tweens::To([&v, i] { return v[i]; }, [&v, i](float f) { v[i] = f; }, 1.0f, 10.0f);
    };
    Tween byName = make(0).SetId("coin");
    Tween byNumber = make(1).SetId(7);
    Tween byObjectId = make(2).SetId(go);
    Tween byTarget = make(3).SetTarget(go);
    Tween byPointer = make(4).SetTarget(&marker);

    EXPECT_TRUE(Tweens::IsTweening("coin"));
    EXPECT_EQ(Tweens::Kill("other"), 0);
    EXPECT_EQ(Tweens::Kill(std::string("coin")), 1);
    EXPECT_FALSE(byName.IsActive());
    EXPECT_EQ(Tweens::Pause(7), 1);
    EXPECT_FALSE(byNumber.IsPlaying());
    // A paused tween still counts as tweening, unless the second argument asks for playing ones
    // only.
    EXPECT_TRUE(Tweens::IsTweening(7));
    EXPECT_FALSE(Tweens::IsTweening(7, true));
    EXPECT_EQ(Tweens::Kill(go), 2); // as id and as target
    EXPECT_FALSE(byObjectId.IsActive());
    EXPECT_FALSE(byTarget.IsActive());
    EXPECT_EQ(Tweens::Complete(&marker), 1);
    EXPECT_FLOAT_EQ(v[4], 1.0f);
    EXPECT_FALSE(byPointer.IsActive());
    // Of five tweens, one was killed by name, two through the object and one completed. The paused
    // tween with id 7 is the one left, and KillAll takes paused tweens too.
    EXPECT_EQ(Tweens::TotalActiveTweens(), 1);
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, GlobalControlsActOnEveryMatch) {
    float a = 0, b = 0;
    Tweens::To([&] { return a; }, [&](float v) { a = v; }, 10.0f, 1.0f).SetEase(Ease::Linear).SetId("pair");
    Tweens::To([&] { return b; }, [&](float v) { b = v; }, 10.0f, 1.0f).SetEase(Ease::Linear).SetId("pair");
    EXPECT_EQ(Tweens::PauseAll(), 2);
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 0);
    EXPECT_EQ(Tweens::TogglePause("pair"), 2);
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 2);
    // Goto takes seconds: 0.4 s of a 1 s linear tween to 10 is 4. After PlayAll one more frame
    // makes it 0.5 s, and so 5.
    EXPECT_EQ(Tweens::Goto("pair", 0.4f), 2);
    EXPECT_NEAR(a, 4.0f, 1e-4);
    EXPECT_NEAR(b, 4.0f, 1e-4);
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 0) << "Goto leaves them paused";
    EXPECT_EQ(Tweens::PlayAll(), 2);
    Frames(1);
    EXPECT_NEAR(a, 5.0f, 1e-3);
    EXPECT_EQ(Tweens::Rewind("pair"), 2);
    EXPECT_FLOAT_EQ(b, 0.0f);
    // The pair is alive but rewound at this point. Completing it brings both to 10 and, through
    // auto-kill, empties the count.
    EXPECT_EQ(Tweens::CompleteAll(), 2);
    EXPECT_FLOAT_EQ(a, 10.0f);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, SpeedBasedReadsDurationAsUnitsPerSecond) {
    // The 5 is read as units per second, so the 10 units take 2 s and ten frames cover half of
    // them.
    Tween t = Linear(10.0f, 5.0f).SetSpeedBased();
    Frames(10);
    EXPECT_NEAR(x, 5.0f, 1e-3);
    EXPECT_NEAR(t.Duration(), 2.0f, 1e-5);
    Frames(10);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, TimeScaleZeroHoldsScaledTweensOnly) {
    float scaled = 0, unscaled = 0, fast = 0;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 10.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return fast; }, [&](float v) { fast = v; }, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetTimeScale(2);
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    // At 0.2 s the plain tween is at 2 and the one with its own time scale of 2 is at 4.
    Frames(2);
    EXPECT_NEAR(fast, 4.0f, 1e-3);
    Time::SetTimeScale(0.0f);
    // Global scale 0 holds both of those, while the tween with SetUpdate(true) goes on for 0.3 s,
    // from 2 to 5.
    Frames(3);
    EXPECT_NEAR(scaled, 2.0f, 1e-3);
    EXPECT_NEAR(fast, 4.0f, 1e-3);
    EXPECT_NEAR(unscaled, 5.0f, 1e-3);
    Time::SetTimeScale(0.5f);
    // At half scale 0.2 s of frames count as 0.1 s, so the scaled tween gains 1 and the unscaled
    // one gains 2.
    Frames(2);
    EXPECT_NEAR(scaled, 3.0f, 1e-3);
    EXPECT_NEAR(unscaled, 7.0f, 1e-3);
}

TEST_F(TweenTest, RelativeAndFrom) {
    x = 2.0f;
    // The end is an offset here: 2 + 3 = 5.
    Linear(3.0f, 1.0f).SetRelative();
    Frames(11);
    EXPECT_FLOAT_EQ(x, 5.0f);

    x = 0.0f;
    // From() without a value swaps the ends: the given 10 becomes the start and the current 0 the
    // goal.
    Linear(10.0f, 1.0f).From();
    EXPECT_FLOAT_EQ(x, 10.0f) << "a From tween jumps to its start at once";
    Frames(5);
    EXPECT_NEAR(x, 5.0f, 1e-3);
    Frames(6);
    EXPECT_FLOAT_EQ(x, 0.0f);

    x = 1.0f;
    // With a value, From(4) sets the start and 10 stays the end, so the current 1 plays no part.
    Linear(10.0f, 1.0f).From(4.0f);
    EXPECT_FLOAT_EQ(x, 4.0f);
    Frames(11);
    EXPECT_FLOAT_EQ(x, 10.0f);

    x = 1.0f;
    // The true makes the start relative to the current value, 1 + 2 = 3. The end of 10 stays
    // absolute.
    Linear(10.0f, 1.0f).From(2.0f, true);
    EXPECT_FLOAT_EQ(x, 3.0f);
    Frames(11);
    EXPECT_FLOAT_EQ(x, 10.0f);

    x = 1.0f;
    Linear(2.0f, 1.0f).SetRelative().From();
    EXPECT_FLOAT_EQ(x, 3.0f) << "from current + 2 back to the current value";
    Frames(11);
    EXPECT_FLOAT_EQ(x, 1.0f);
}

TEST_F(TweenTest, PauseRestartRewindAndGoto) {
    // Without SetAutoKill(false) the tween would be gone once it reached its end, and the Restart
    // below would act on a dead handle.
    Tween t = Linear(10.0f, 1.0f).SetAutoKill(false).OnPause(Note("pause")).OnPlay(Note("play"));
    Frames(3);
    t.Pause();
    Frames(3);
    EXPECT_NEAR(x, 3.0f, 1e-3);
    t.Play();
    Frames(2);
    EXPECT_NEAR(x, 5.0f, 1e-3);
    // The first start counts as a play as well, so resuming gives the second one. The three paused
    // frames added nothing to x.
    EXPECT_EQ(events, (std::vector<std::string>{"play", "pause", "play"}));

    t.Goto(0.8f);
    EXPECT_NEAR(x, 8.0f, 1e-3);
    EXPECT_FALSE(t.IsPlaying());
    t.Rewind();
    EXPECT_FLOAT_EQ(x, 0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(x, 0.0f) << "rewound tweens wait paused";
    t.Goto(2.0f); // past the end: completes, stays alive without auto-kill
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FLOAT_EQ(x, 10.0f);
    t.Restart();
    EXPECT_FLOAT_EQ(x, 0.0f);
    Frames(4);
    EXPECT_NEAR(x, 4.0f, 1e-3);
    EXPECT_TRUE(t.IsPlaying());
}

TEST_F(TweenTest, CompleteJumpsToTheEndEvenDuringTheDelay) {
    // The delay far outlasts the single frame, so Complete() arrives before the tween has begun to
    // move.
    Tween t = Linear(10.0f, 1.0f).SetDelay(5.0f).OnComplete(Note("complete"));
    Frames(1);
    t.Complete();
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, DeadHandlesDoNothingAndNeverAliasAReusedSlot) {
    Tween old = Linear(10.0f, 1.0f);
    old.Kill();
    float y = 0;
    Tween fresh = Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f);
    // An assert, because the checks that follow prove something only if both handles name the same
    // slot.
    ASSERT_EQ(fresh.index(), old.index()) << "the pool reuses the freed slot";
    old.Kill();
    old.Complete();
    // Setters on the dead handle must not reach the tween that now lives in its slot: `fresh`
    // keeps its one loop, and the "old" callback never fires.
    old.SetEase(Ease::InBack).SetLoops(3).OnComplete(Note("old"));
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(fresh.Loops(), 1);
    Frames(11);
    EXPECT_FLOAT_EQ(y, 1.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, TweensMadeInACallbackStartOnTheNextUpdateInCreationOrder) {
    float a = 0, b = 0;
    // Finishes within the first frame, so its callback makes two tweens in the middle of an
    // update. They must wait for the next one, which is why no start is recorded and a is still 0
    // after one frame.
    Linear(1.0f, 0.1f).OnComplete([&] {
        Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).OnStart(Note("a"));
        Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).OnStart(Note("b"));
    });
    Frames(1);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(a, 0.0f);
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b"}));
    EXPECT_GT(a, 0.0f);
}

TEST_F(TweenTest, AThrowingCallbackKillsOnlyItsTween) {
    float y = 0;
    // The exception is caught and logged for this tween alone. The other keeps running in the same
    // updates, and a tween made afterwards still plays to its end.
    Tween bad = Linear(10.0f, 1.0f).OnUpdate([] { throw std::runtime_error("boom"); });
    Tween good = Tweens::To([&] { return y; }, [&](float v) { y = v; }, 10.0f, 1.0f);
    Frames(2);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_TRUE(Logged("boom"));
    EXPECT_TRUE(good.IsActive());
    EXPECT_GT(y, 0.0f);
    float z = 0;
    Tween after = Tweens::To([&] { return z; }, [&](float v) { z = v; }, 1.0f, 0.1f);
    Frames(2);
    EXPECT_FLOAT_EQ(z, 1.0f);
    EXPECT_FALSE(after.IsActive());
}

TEST_F(TweenTest, ATweenOnADestroyedObjectStopsSilently) {
    GameObject* go = GameObject::Create("mover");
    // Both callbacks are recorded to show that neither fires: losing the target ends the tween
    // without even OnKill, unlike an explicit Kill().
    Tween t = DOMove(go->transform(), Vec3(10, 0, 0), 1.0f).OnComplete(Note("complete")).OnKill(Note("kill"));
    Frames(2);
    Object::Destroy(go);
    Frames(2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, ASceneLoadStopsTheTweensOfItsObjectsOnly) {
    // Declared out here because the scene's setup function fills them in while scene A loads.
    Tween inScene, kept;
    SceneManager::RegisterScene("A", [&](Scene&) {
        inScene = DOMoveX(GameObject::Create("local")->transform(), 5.0f, 1.0f).OnKill(Note("scene kill"));
        GameObject* fade = GameObject::Create("fade");
        Object::DontDestroyOnLoad(fade);
        kept = DOMoveX(fade->transform(), 5.0f, 1.0f);
    });
    SceneManager::RegisterScene("B", [](Scene&) {});
    SceneManager::LoadSceneImmediate("A");
    Frames(2);
    // No frame runs between this load and the checks, so the tween has to end with the load
    // itself. The object marked DontDestroyOnLoad survives, and its tween plays on.
    SceneManager::LoadSceneImmediate("B");
    EXPECT_FALSE(inScene.IsActive()) << "gone with its object, before the next update";
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(kept.IsPlaying());
}

TEST_F(TweenTest, ALinkedTweenEndsWithItsOwner) {
    GameObject* go = GameObject::Create("owner");
    // This tween writes a plain float and has no object of its own, so the link is all that ties
    // its life to `go`.
    Tween t = Linear(10.0f, 1.0f).SetLink(go);
    Frames(1);
    Object::Destroy(go);
    Frames(2);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, BadInputsLogAndDoNothing) {
    // An empty getter gives a handle that is already inactive instead of a tween that would fail
    // when it first reads the value.
    EXPECT_FALSE(Tweens::To(
                     TweenGetter<float>(), [](float) {}, 1.0f, 1.0f)
                     .IsActive());
    EXPECT_FALSE(DOMove(nullptr, Vec3(1), 1.0f).IsActive());
    EXPECT_TRUE(Logged("DOMove: no transform"));
    Tween t = Linear(1.0f, -2.0f);
    EXPECT_TRUE(Logged("duration"));
    Frames(1);
    EXPECT_FLOAT_EQ(x, 1.0f) << "a negative duration counts as 0";
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ASteadyStateReusesThePool) {
    auto burst = [&] {
        // Each tween lasts two frames and three are run, so every burst is over before the next
        // begins.
        for (int i = 0; i < 300; ++i)
            Linear(1.0f, 0.2f);
        Frames(3);
    };
    burst();
    int grown = Tweens::PoolSize();
    for (int i = 0; i < 5; ++i)
        burst();
    // The first burst sets the pool's size. Five more of the same size must fit into the freed
    // slots without growing it.
    EXPECT_EQ(Tweens::PoolSize(), grown);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, ShutdownDropsEveryTween) {
    Tween t = Linear(10.0f, 1.0f).OnKill(Note("kill"));
    // Ends the tween without its kill callback, so nothing is recorded.
    Application::Shutdown();
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(events.empty());
    // The library joins the next run's frame loop by itself.
    Application::Init(ApplicationDef{});
    Linear(1.0f, 0.1f);
    Frames(2);
    EXPECT_FLOAT_EQ(x, 1.0f);
}

} // namespace

TEST_F(TweenTest, TimesThatAreNotFiniteAreClampedAndLogged) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float seconds;
        bool runs; // still playing after a second: a long time, not none
    } cases[] = {{"infinite", inf, true}, {"huge", 1e30f, true}, {"not a number", nan, false}, {"negative", -1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x = 0;
        Tween t = Linear(10.0f, c.seconds);
        bool called = false;
        Tweens::DelayedCall(c.seconds, [&called] { called = true; });
        // Loops forever, so it is active whatever becomes of its delay. It shares x with `t`,
        // which is why x is only required to be finite.
        Tween delayed = Linear(10.0f, 1.0f).SetDelay(c.seconds).SetLoops(-1);
        Frames(60);
        EXPECT_EQ(t.IsActive(), c.runs);
        // The delayed call follows the same rule as the duration: it fires in these 6 s only when
        // its time was taken as 0.
        EXPECT_EQ(called, !c.runs);
        EXPECT_TRUE(std::isfinite(x));
        EXPECT_TRUE(delayed.IsActive());
        Tweens::KillAll();
    }
    // Accepts both spellings of a million, as the text depends on how the number is formatted.
    EXPECT_TRUE(Logged("is beyond 1e+06 s") || Logged("is beyond 1000000 s"));
    EXPECT_TRUE(Logged("is not a positive number"));
}
