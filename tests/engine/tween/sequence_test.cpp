// Sequences: timeline placement, callback order, loops and easing of the whole, nesting, kills.
#include "engine/tween/Tweening.h"
#include "tests/testkit/TestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

/// Frames of 0.1 s; `events` records "name@frame".
class SequenceTest : public testkit::TestApp {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the step, so callbacks that run during the first frame record 1.
            ++frame;
            Step(1, 0.1f);
        }
    }
    TweenCallback Note(std::string name) {
        // The name is copied, but the frame number is read when the callback runs, not when it is
        // made.
        return [this, name] { events.push_back(name + "@" + std::to_string(frame)); };
    }
    /// A linear tween of values[i] to `end`.
    Tween Value(int i, float end, float duration) {
        // The start comes through a getter, so it can be read when the tween begins rather than
        // when it is built. Both closures hold `this`, so these tweens must not outlive the
        // fixture.
        return Tweens::To([this, i] { return values[i]; }, [this, i](float v) { values[i] = v; }, end,
                          duration)
            .SetEase(Ease::Linear);
    }

    int frame = 0;
    float values[4] = {};
    std::vector<std::string> events;
};

TEST_F(SequenceTest, AppendJoinInsertAndCallbacksKeepTimelineOrder) {
    // On the timeline A takes 0 to 0.95, B joins it at 0, the interval reaches 1.45, and D takes
    // 1.45 to 1.95. The inserted C, from 0.25 to 0.75, ends inside this span and does not move the
    // place where D is appended.
    Sequence s = Tweens::Sequence();
    s.AppendCallback(Note("begin"))
        .Append(Value(0, 10, 0.95f).OnStart(Note("A start")).OnComplete(Note("A done")))
        .Join(Value(1, 10, 0.45f).OnStart(Note("B start")).OnComplete(Note("B done")))
        .AppendInterval(0.5f)
        .AppendCallback(Note("after interval"))
        .Insert(0.25f, Value(2, 10, 0.5f).OnStart(Note("C start")).OnComplete(Note("C done")))
        .InsertCallback(0.55f, Note("at 0.55"))
        .Append(Value(3, 10, 0.5f).OnStart(Note("D start")).OnComplete(Note("D done")))
        .OnComplete(Note("sequence done"));
    EXPECT_NEAR(s.Duration(), 1.95f, 1e-5);
    Frames(5);
    EXPECT_NEAR(values[0], 10.0f * 0.5f / 0.95f, 1e-3);
    EXPECT_NEAR(values[2], 5.0f, 1e-3);
    EXPECT_FLOAT_EQ(values[3], 0.0f) << "not reached yet";
    Frames(16);
    // An event lands on the first frame at or past its time: C starts at 0.25 in frame 3, B ends
    // at 0.45 in frame 5. The interval's callback and D share 1.45 and keep the order in which
    // they were added.
    EXPECT_EQ(events, (std::vector<std::string>{"begin@1", "A start@1", "B start@1", "C start@3", "B done@5",
                                                "at 0.55@6", "C done@8", "A done@10", "after interval@15",
                                                "D start@15", "D done@20", "sequence done@20"}));
    for (float v : values)
        EXPECT_FLOAT_EQ(v, 10.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedTweensReadTheirStartWhenReached) {
    GameObject* go = GameObject::Create("slider");
    Transform* t = go->transform();
    // At 1.5 s the second move is halfway from 5 to 10. Had it read its start when the sequence
    // was built, it would be halfway from 0 to 10, at 5.
    Tweens::Sequence()
        .Append(DOMoveX(t, 5.0f, 1.0f).SetEase(Ease::Linear))
        .Append(DOMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear));
    Frames(15);
    EXPECT_NEAR(t->position().x, 7.5f, 1e-3);
}

TEST_F(SequenceTest, ANestedTweensDelayIsPartOfItsPlace) {
    Sequence s = Tweens::Sequence()
                     .Append(Value(0, 10, 1.0f).SetDelay(0.5f).OnStart(Note("first")))
                     .Append(Value(1, 10, 0.5f));
    // The delay counts: 0.5 + 1.0 + 0.5. The second tween therefore begins at 1.5 and is 0.2 s in,
    // at 4, after 17 frames.
    EXPECT_NEAR(s.Duration(), 2.0f, 1e-5);
    Frames(3);
    EXPECT_TRUE(events.empty());
    Frames(7);
    EXPECT_NEAR(values[0], 5.0f, 1e-3);
    Frames(7);
    EXPECT_NEAR(values[1], 4.0f, 1e-3);
}

TEST_F(SequenceTest, PrependIntervalAndSequenceDelay) {
    // Prepending pushes the tween already placed at 0 back to 0.5. With the sequence's own delay
    // it starts at 0.75 s, which is why nothing is recorded by frame 7.
    Tweens::Sequence()
        .Append(Value(0, 10, 1.0f).OnStart(Note("start")))
        .PrependInterval(0.5f)
        .SetDelay(0.25f);
    Frames(7); // 0.7 s: 0.25 delay, 0.45 into the timeline
    EXPECT_TRUE(events.empty());
    Frames(5); // 1.2 s: 0.95 into the timeline, 0.45 into the tween
    EXPECT_NEAR(values[0], 4.5f, 1e-3);
}

TEST_F(SequenceTest, SequenceEaseWarpsTheWholeTimeline) {
    // Half the time gives 0.25 of the timeline, and the linear child turns that into 2.5.
    Tweens::Sequence().Append(Value(0, 10, 1.0f)).SetEase(Ease::InQuad);
    Frames(5);
    EXPECT_NEAR(values[0], 2.5f, 1e-3);
}

struct SequenceLoopCase {
    const char* name;
    LoopType type;
    int loops;
    // Values after 13 frames, 0.3 s into the second loop, and after the last loop. A yoyo is then
    // running backwards, at 0.7 of the timeline, hence 7 instead of 3.
    float at13, end;
    int callbacks;
};

TEST_F(SequenceTest, LoopsReplayTheTimeline) {
    // The callback sits at the very end of the timeline. A restart loop passes it once each time;
    // a yoyo passes it once for each forward run and the turn that follows, so three loops give
    // two calls.
    const SequenceLoopCase cases[] = {
        {"restart", LoopType::Restart, 2, 3, 10, 2},
        {"yoyo", LoopType::Yoyo, 2, 7, 0, 1}, // the callback at the turn is crossed once
        {"yoyo odd", LoopType::Yoyo, 3, 7, 10, 2},
    };
    for (const SequenceLoopCase& c : cases) {
        // Needed because the tween starts from the current value, and an earlier case may have
        // left it at 10.
        values[0] = 0.0f;
        events.clear();
        Sequence s = Tweens::Sequence()
                         .Append(Value(0, 10, 1.0f))
                         .AppendCallback(Note("end"))
                         .SetLoops(c.loops, c.type)
                         .OnStepComplete(Note("step"));
        Frames(13);
        EXPECT_NEAR(values[0], c.at13, 1e-3) << c.name;
        Frames(10 * c.loops);
        EXPECT_NEAR(values[0], c.end, 1e-3) << c.name;
        EXPECT_FALSE(s.IsActive()) << c.name;
        int ends = 0, steps = 0;
        for (const auto& e : events) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test whose result adds 0 or 1.
            ends += e.rfind("end@", 0) == 0;
            steps += e.rfind("step@", 0) == 0;
        }
        EXPECT_EQ(ends, c.callbacks) << c.name;
        EXPECT_EQ(steps, c.loops) << c.name;
    }
}

TEST_F(SequenceTest, RestartLoopRewindsChildrenInReverse) {
    GameObject* go = GameObject::Create("box");
    Transform* t = go->transform();
    // Going back to the start, the second move restores x to 5 and the first then restores it to
    // 0. In the opposite order x would stay at 5 through the interval of the new loop.
    Tweens::Sequence()
        .AppendInterval(0.5f)
        .Append(DOMoveX(t, 5.0f, 1.0f).SetEase(Ease::Linear))
        .Append(DOMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear))
        .SetLoops(2);
    Frames(27); // 0.2 s into the second loop, still in its opening interval
    EXPECT_NEAR(t->position().x, 0.0f, 1e-3) << "the last move rewinds first, the first one last";
    // Now 0.8 s into the second loop, 0.3 s into the first move.
    Frames(6);
    EXPECT_NEAR(t->position().x, 1.5f, 1e-3);
}

TEST_F(SequenceTest, NestedSequencesAreDrivenByTheirParent) {
    Sequence inner = Tweens::Sequence().Append(Value(0, 10, 0.5f)).Append(Value(1, 10, 0.5f));
    // The inner sequence occupies 0.5 to 1.5 of the outer one, so frame 8 is 0.3 s into its first
    // tween.
    Sequence outer = Tweens::Sequence().AppendInterval(0.5f).Append(inner).AppendCallback(Note("outer end"));
    Frames(8);
    EXPECT_NEAR(values[0], 6.0f, 1e-3);
    EXPECT_FLOAT_EQ(values[1], 0.0f);
    EXPECT_TRUE(inner.IsActive());
    // The request is logged and has no effect: the second inner tween still reaches its end and
    // the outer callback still comes on frame 15.
    inner.Pause(); // a nested sequence follows its parent
    EXPECT_TRUE(Logged("inside a sequence"));
    Frames(8);
    EXPECT_FLOAT_EQ(values[1], 10.0f);
    EXPECT_EQ(events, std::vector<std::string>{"outer end@15"});
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, KillingASequenceKillsItsTweens) {
    Tween child = Value(0, 10, 1.0f).OnComplete(Note("child done"));
    Sequence s =
        Tweens::Sequence().Append(child).Append(Value(1, 10, 1.0f)).SetId("named").OnComplete(Note("done"));
    Frames(5);
    // The count is one for the sequence; the tweens in it end along with it but are not counted
    // separately.
    EXPECT_EQ(Tweens::Kill("named"), 1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(child.IsActive());
    // A plain kill leaves the value where it was and runs no completion, so neither the child's
    // note nor the sequence's appears in the events checked at the end.
    EXPECT_NEAR(values[0], 5.0f, 1e-3);

    Sequence completed =
        Tweens::Sequence().Append(Value(2, 10, 1.0f)).Append(Value(3, 10, 1.0f)).OnComplete(Note("done"));
    Frames(1);
    // Completing drives the whole timeline to its end at once, including the second tween, which
    // had not been reached after one frame.
    completed.Kill(true);
    EXPECT_FLOAT_EQ(values[2], 10.0f);
    EXPECT_FLOAT_EQ(values[3], 10.0f);
    EXPECT_EQ(events, std::vector<std::string>{"done@6"});
}

TEST_F(SequenceTest, RestartReplaysCallbacksFromTheStart) {
    Sequence s = Tweens::Sequence()
                     .AppendCallback(Note("begin"))
                     .Append(Value(0, 10, 1.0f))
                     .SetAutoKill(false)
                     .SetId("restartable");
    Frames(12);
    EXPECT_TRUE(s.IsComplete());
    Tweens::Restart("restartable");
    // The rewind happens within the call, before any further frame.
    EXPECT_FLOAT_EQ(values[0], 0.0f);
    Frames(3);
    EXPECT_NEAR(values[0], 3.0f, 1e-3);
    EXPECT_EQ(events, (std::vector<std::string>{"begin@1", "begin@13"}));
    // Takes effect without a frame as well: 0.5 on the timeline is the middle of the tween.
    s.Goto(0.5f);
    EXPECT_NEAR(values[0], 5.0f, 1e-3);
}

TEST_F(SequenceTest, ATweenWhoseObjectDiesInsideASequenceIsSkipped) {
    GameObject* go = GameObject::Create("doomed");
    Sequence s = Tweens::Sequence()
                     .Append(DOMoveX(go->transform(), 5.0f, 1.0f))
                     .Join(Value(0, 10, 1.0f))
                     .OnComplete(Note("done"));
    Frames(2);
    Object::Destroy(go);
    // The dead move keeps its share of the timeline, so the sequence still completes on frame 10
    // and the joined tween reaches its end undisturbed.
    Frames(10);
    EXPECT_FLOAT_EQ(values[0], 10.0f);
    EXPECT_EQ(events, std::vector<std::string>{"done@10"});
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RefusesTweensThatCannotJoin) {
    // One frame is enough for it to have started on its own, after which it is refused and adds
    // nothing to the duration.
    Tween running = Value(0, 1, 1.0f);
    Frames(1);
    Sequence s = Tweens::Sequence().Append(running);
    EXPECT_TRUE(Logged("already started"));
    Tween forever = Value(1, 1, 0.5f).SetLoops(-1);
    // The endless tween is taken in as a single loop, which is where the 0.5 s duration comes
    // from.
    s.Append(forever);
    EXPECT_TRUE(Logged("cannot loop forever"));
    EXPECT_NEAR(s.Duration(), 0.5f, 1e-6);
    s.Append(s);
    EXPECT_TRUE(Logged("cannot contain itself"));
    Tween dead = Value(2, 1, 1.0f);
    dead.Kill();
    s.Append(dead);
    EXPECT_TRUE(Logged("not active"));
    Frames(1);
    // The frame before this started the sequence, so the interval is refused and the duration
    // stays as it was.
    s.AppendInterval(1.0f);
    EXPECT_TRUE(Logged("cannot change once it has started"));
    EXPECT_NEAR(s.Duration(), 0.5f, 1e-6);
}

TEST_F(SequenceTest, DelayedCallsFollowScaledOrUnscaledTime) {
    Tweens::DelayedCall(0.25f, Note("scaled"));
    Tweens::DelayedCall(0.25f, Note("unscaled"), true).SetId("ui");
    Tweens::DelayedCall(0.25f, Note("killed")).SetId("cancel");
    Tweens::Kill("cancel");
    // Stops the scaled clock for five frames. The unscaled call still fires on frame 3, while the
    // scaled one needs three frames after the clock resumes to pass 0.25 s, which makes frame 8.
    Time::SetTimeScale(0.0f);
    Frames(5);
    Time::SetTimeScale(1.0f);
    Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"unscaled@3", "scaled@8"}));
}

TEST_F(SequenceTest, EmptyAndCallbackOnlySequencesCompleteAtOnce) {
    Sequence empty = Tweens::Sequence().OnComplete(Note("empty"));
    Tweens::Sequence().AppendCallback(Note("a")).AppendCallback(Note("b"));
    Frames(1);
    // Neither sequence has any length, yet they finish in the first update rather than while being
    // built. Callbacks at the same time run in the order they were appended.
    EXPECT_EQ(events, (std::vector<std::string>{"empty@1", "a@1", "b@1"}));
    EXPECT_FALSE(empty.IsActive());
}

} // namespace
