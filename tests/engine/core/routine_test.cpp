// Routines: waits in scaled and real time, stop rules, nesting.
#include "tests/testkit/TestApp.h"

using namespace engine;

namespace {
class Host : public Behaviour {};

// The parameters live in the coroutine frame, but `done` points at the caller's int, which must
// outlive the routine.
Routine Waiter(float seconds, bool realtime, int* done) {
    if (realtime) co_await WaitForSecondsRealtime(seconds);
    else co_await WaitForSeconds(seconds);
    ++*done;
}

// Never ends by itself, so it shows when something else stops it. It counts before it waits, which
// makes the first tick fall inside StartCoroutine.
Routine Counter(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

using RoutineTest = testkit::TestApp;
} // namespace

TEST_F(RoutineTest, WaitsUnderTimeScales) {
    // Scaled waits need waitSeconds / timeScale of running time: 0.1 s at scale 0.1 takes 1 s, so
    // 0.9 s is too short and 1.1 s is enough. At scale 0 they never finish, while a realtime wait
    // of 0.5 s is over within 0.55 s.
    struct Case {
        float timeScale;
        bool realtime;
        float waitSeconds;
        float runSeconds;
        bool done;
    } cases[] = {
        {1.0f, false, 1.0f, 1.05f, true},   {1.0f, false, 1.0f, 0.9f, false},
        {0.0f, false, 0.1f, 5.0f, false},   {0.1f, false, 0.1f, 0.9f, false},
        {0.1f, false, 0.1f, 1.1f, true},    {0.0f, true, 0.5f, 0.55f, true},
        {0.1f, true, 0.5f, 0.45f, false},
    };
    for (const Case& c : cases) {
        Host* h = GameObject::Create("h")->AddComponent<Host>();
        Time::SetTimeScale(c.timeScale);
        int done = 0;
        h->StartCoroutine(Waiter(c.waitSeconds, c.realtime, &done));
        StepSeconds(c.runSeconds);
        EXPECT_EQ(done == 1, c.done) << "scale " << c.timeScale << " realtime " << c.realtime << " wait "
                                     << c.waitSeconds << " run " << c.runSeconds;
        // Ends a Waiter that is still waiting before `done`, which it points to, goes out of
        // scope.
        Object::DestroyImmediate(h->gameObject());
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenOncePerFrame) {
    Host* h = GameObject::Create("h")->AddComponent<Host>();
    int ticks = 0;
    h->StartCoroutine(Counter(&ticks));
    EXPECT_EQ(ticks, 1);
    Step(3);
    EXPECT_EQ(ticks, 4);
}

TEST_F(RoutineTest, DeactivationAndDestroyStopRoutinesButDisablingDoesNot) {
    Host* h = GameObject::Create("h")->AddComponent<Host>();
    int ticks = 0;
    h->StartCoroutine(Counter(&ticks));
    h->SetEnabled(false);
    Step(2);
    // One tick at the start plus two frames makes 3.
    EXPECT_EQ(ticks, 3) << "a disabled component keeps its routines";
    h->gameObject()->SetActive(false);
    Step(2);
    EXPECT_EQ(ticks, 3);
    h->gameObject()->SetActive(true);
    EXPECT_FALSE(h->StartCoroutine(Routine()).id) << "an empty routine starts nothing";
    h->StartCoroutine(Counter(&ticks));
    Object::Destroy(h->gameObject());
    Step(3);
    EXPECT_EQ(ticks, 5) << "one tick at start, one in the frame the destroy was pending";
    // Neither the deactivated routine nor the destroyed one may linger in the scheduler.
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
    GameObject* go = GameObject::Create("h");
    Host* h = go->AddComponent<Host>();
    go->SetActive(false);
    int ticks = 0;
    EXPECT_FALSE(h->StartCoroutine(Counter(&ticks)));
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(Logged("inactive"));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineWaitsForItsEnd) {
    Host* h = GameObject::Create("h")->AddComponent<Host>();
    std::vector<int> order;
    // A coroutine lambda reaches its captures through the closure object, so `child` and `parent`
    // are named locals that outlive the routines; a temporary closure would leave them dangling.
    auto child = [&]() -> Routine {
        order.push_back(1);
        co_await WaitForSeconds(0.5f);
        order.push_back(2);
    };
    auto parent = [&]() -> Routine {
        co_await child();
        order.push_back(3);
        // Three entries are already in `order` here, so the condition holds as soon as it is
        // checked and 4 follows within the 0.6 s.
        co_await WaitUntil([&] { return order.size() >= 3; });
        order.push_back(4);
    };
    h->StartCoroutine(parent());
    EXPECT_EQ(order, std::vector<int>{1});
    StepSeconds(0.6f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RoutineTest, StopCoroutineFromInsideTheRoutineEndsIt) {
    Host* h = GameObject::Create("h")->AddComponent<Host>();
    int after = 0;
    Coroutine self;
    auto r = [&]() -> Routine {
        // `self` is assigned only after StartCoroutine returns, which is after the routine has run
        // to its first wait. Without this wait StopCoroutine would get an empty handle.
        co_await NextFrame();
        h->StopCoroutine(self);
        // The body runs on from StopCoroutine to this wait and is never resumed, so `after` stays
        // 0.
        co_await NextFrame();
        ++after;
    };
    self = h->StartCoroutine(r());
    Step(4);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}
