// Multicast events: order, duplicates, removal and dead targets.
#include "tests/testkit/TestApp.h"

using namespace engine;

namespace {
struct Listener : Behaviour {
    int hits = 0;
    // Adds the raised value, so a raise with 1 counts calls.
    void OnPing(int v) { hits += v; }
};
int g_free = 0;
void FreePing(int v) { g_free += v; }

using EventTest = testkit::TestApp;
} // namespace

TEST_F(EventTest, SameCallbackTwiceRunsTwiceAndOneRemoveLeavesOne) {
    Event<int> e;
    Listener* l = GameObject::Create("l")->AddComponent<Listener>();
    auto cb = Delegate<void(int)>::Bind(l, &Listener::OnPing);
    e += cb;
    // Removal goes by equality, so either copy may be the one taken out. The total goes from 2 to
    // 3 with one left, then stays at 3.
    e += Delegate<void(int)>::Bind(l, &Listener::OnPing); // an equal, separately made delegate
    e.Invoke(1);
    EXPECT_EQ(l->hits, 2);
    e -= cb;
    e.Invoke(1);
    EXPECT_EQ(l->hits, 3);
    e -= cb;
    e -= cb; // removing what is not there changes nothing
    e.Invoke(1);
    EXPECT_EQ(l->hits, 3);
}

TEST_F(EventTest, KeepsSubscriptionOrderAcrossKinds) {
    Event<int> e;
    std::vector<std::string> order;
    // The global keeps its value between tests.
    g_free = 0;
    e += [&](int) { order.push_back("lambda"); };
    e += &FreePing;
    e += [&](int) { order.push_back("second"); };
    e.Invoke(5);
    // FreePing leaves no entry in this list; its call shows only in g_free.
    EXPECT_EQ(order, (std::vector<std::string>{"lambda", "second"}));
    EXPECT_EQ(g_free, 5);
    e -= &FreePing;
    e.Invoke(5);
    EXPECT_EQ(g_free, 5);
}

TEST_F(EventTest, DestroyedTargetIsDroppedNotCalled) {
    Event<int> e;
    Listener* l = GameObject::Create("l")->AddComponent<Listener>();
    e += Delegate<void(int)>::Bind(l, &Listener::OnPing);
    int owned = 0;
    e += Delegate<void(int)>::Owned(l, [&](int) { ++owned; });
    Object::DestroyImmediate(l->gameObject());
    e.Invoke(1); // would crash if called
    EXPECT_EQ(owned, 0);
    // The raise itself drops both dead entries.
    EXPECT_EQ(e.Count(), 0u);
}

TEST_F(EventTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    Event<> e;
    int a = 0, b = 0;
    Delegate<void()> da = [&] { ++a; };
    Delegate<void()> db = [&] { ++b; };
    // Subscribed first, so it runs before da and can remove it ahead of its turn.
    e += Delegate<void()>([&] {
        e -= da;
        e += db;
    });
    e += da;
    e.Invoke();
    EXPECT_EQ(a, 0) << "removed before its turn in the same raise";
    EXPECT_EQ(b, 0) << "added during the raise waits for the next";
    e.Invoke();
    // The second raise subscribes db once more, but that copy waits too, so b is 1 and not 2.
    EXPECT_EQ(b, 1);
}
