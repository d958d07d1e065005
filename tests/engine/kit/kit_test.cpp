// Toolkit pieces: object pool and countdown.
#include "engine/kit/Countdown.h"
#include "engine/kit/ListShuffle.h"
#include "engine/kit/ObjectPool.h"
#include "tests/testkit/TestApp.h"

#include <algorithm>

using namespace engine;

namespace {
using KitTest = testkit::TestApp;
struct Marker : Behaviour {
    // Counts activations, so a copy that comes back from the pool can be told from one that was
    // merely moved.
    int enables = 0;
    void OnEnable() override { ++enables; }
};
} // namespace

TEST_F(KitTest, PoolReusesDespawnedCopiesAndHonoursDelays) {
    GameObject* tpl = GameObject::Create("Effect");
    tpl->AddComponent<Marker>();
    // The template is inactive, so Spawn has to activate the copy itself.
    tpl->SetActive(false);
    GameObject* a = ObjectPool::Spawn(tpl, {1, 0, 0}, QuatIdentity);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform()->position(), Vec3(1, 0, 0));
    int enablesBefore = a->GetComponent<Marker>()->enables;
    ObjectPool::Despawn(a);
    EXPECT_FALSE(a->activeSelf());
    GameObject* b = ObjectPool::Spawn(tpl, {2, 0, 0}, QuatIdentity);
    EXPECT_EQ(a, b) << "the idle copy is reused";
    // The count carries on from the earlier value because the component is the same one, switched
    // on once more.
    EXPECT_EQ(b->GetComponent<Marker>()->enables, enablesBefore + 1);
    ObjectPool::Despawn(b, 2.0f);
    // 1.9 s is just short of the delay; the next 0.2 s take it to 2.1 s and past it.
    StepSeconds(1.9f);
    EXPECT_TRUE(b->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(b->activeSelf());
    // `a` and `b` are one object, so a single idle copy remains.
    EXPECT_EQ(ObjectPool::IdleCount(), 1);

    GameObject* stranger = GameObject::Create("not pooled");
    // The Ref turns false once its object is destroyed, where the plain pointer would dangle.
    Ref<GameObject> rs = stranger;
    ObjectPool::Despawn(stranger);
    Step();
    EXPECT_FALSE(rs) << "objects the pool did not make are destroyed";
}

TEST_F(KitTest, CountdownRefreshesAndCompletesInGameTime) {
    auto* c = GameObject::Create("c")->AddComponent<Countdown>();
    c->CountdownFrom = 3.0f;
    c->CountdownTo = 0.0f;
    c->refreshInterval = 1.0f;
    int refreshes = 0, completes = 0;
    c->onRefresh += [&] { ++refreshes; };
    c->onComplete += [&] { ++completes; };
    Step(); // starts
    EXPECT_NEAR(c->CurrentTime, 3.0f, 0.02f);
    StepSeconds(1.5f);
    EXPECT_NEAR(c->CurrentTime, 1.5f, 0.05f);
    // Half a second after the first whole interval and half before the second, so one refresh has
    // fired.
    EXPECT_EQ(refreshes, 1);
    Time::SetTimeScale(0.0f);
    StepSeconds(5.0f);
    EXPECT_NEAR(c->CurrentTime, 1.5f, 0.05f) << "a paused game holds the countdown";
    Time::SetTimeScale(1.0f);
    // 1.5 + 2 s passes the full 3 s, so the value must stop at exactly 0 and complete once.
    StepSeconds(2.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(c->CurrentTime, 0.0f);
    EXPECT_FALSE(c->isCounting());
}

TEST_F(KitTest, ShuffleKeepsEveryElement) {
    std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
    Shuffle(v);
    std::vector<int> sorted = v;
    // Sorting makes the check hold for whatever order the shuffle gives, while a lost or doubled
    // element still shows.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}
