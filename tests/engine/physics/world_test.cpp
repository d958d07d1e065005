// The world as a whole: rebuilt on scene loads, and steady steps that allocate nothing.
#include "engine/core/SceneManager.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/physics/BulletAllocator.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gAllocations{0};
std::atomic<bool> gCounting{false};

void* CountedMalloc(size_t n) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
} // namespace

// Every heap allocation of this test binary passes through here so a test can count them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
    if (void* p = CountedMalloc(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) {
    if (void* p = CountedMalloc(n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace physicstest;

namespace {

/// Counts calls without storing anything (so counting itself allocates nothing).
class Tally : public Behaviour {
public:
    int enters = 0, exits = 0, collisions = 0;
    void OnTriggerEnter(Collider*) override { ++enters; }
    void OnTriggerExit(Collider*) override { ++exits; }
    void OnCollisionEnter(const Collision&) override { ++collisions; }
};

class WorldTest : public PhysicsTest {
protected:
    void TearDown() override {
        gCounting = false;
        PhysicsTest::TearDown();
    }
};

TEST_F(WorldTest, SceneLoadRebuildsTheWorldAndKeepsSurvivors) {
    GameObject* keeper = nullptr;
    SceneManager::RegisterScene("First", [&](Scene&) {
        Floor();
        GameObject* zone = Make("Zone", Vec3(0, 1.5f, 0));
        AddSphere(zone, 2.0f, true);
        keeper = Make("Keeper", Vec3(0, 3, 0));
        AddBox(keeper, Vec3(1));
        AddBody(keeper);
        keeper->AddComponent<ContactLog>();
        Object::DontDestroyOnLoad(keeper);
    });
    SceneManager::RegisterScene("Second", [&](Scene&) {
        GameObject* low = Make("LowFloor", Vec3(0, -5.5f, 0));
        AddBox(low, Vec3(40, 1, 40));
    });
    SceneManager::LoadSceneImmediate("First");
    StepSeconds(2.0f);
    auto* log = keeper->GetComponent<ContactLog>();
    EXPECT_EQ(log->Count("trigger-enter Zone"), 1);
    EXPECT_EQ(log->Count("collision-enter Floor"), 1);
    EXPECT_NEAR(keeper->transform()->position().y, 0.5f, 0.05f);
    int before = PhysicsWorld::Get().stats().colliders;

    SceneManager::LoadScene("Second");
    Step(1);
    // Unloading says nothing about contacts with the objects that went.
    EXPECT_EQ(log->Count("trigger-exit"), 0);
    EXPECT_EQ(log->Count("collision-exit"), 0);
    EXPECT_EQ(PhysicsWorld::Get().stats().colliders, before - 2 + 1);
    // The survivor is in the new world: it falls to the new floor and is found there.
    StepSeconds(3.0f);
    EXPECT_NEAR(keeper->transform()->position().y, -4.5f, 0.05f);
    EXPECT_EQ(log->Count("collision-enter LowFloor"), 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider->gameObject(), keeper);
}

TEST_F(WorldTest, RepeatedLoadsLeaveNothingBehind) {
    SceneManager::RegisterScene("Arena", [&](Scene&) {
        Floor();
        for (int i = 0; i < 10; ++i) {
            GameObject* box = Make("Box", Vec3(i - 5.0f, 1.0f + i, 0));
            AddBox(box, Vec3(0.5f));
            AddBody(box);
            GameObject* pickup = Make("Pickup", Vec3(i - 5.0f, 0.25f, 2));
            AddSphere(pickup, 0.25f, true);
        }
    });
    for (int load = 0; load < 5; ++load) {
        SceneManager::LoadScene("Arena");
        StepSeconds(0.5f);
        PhysicsStats s = PhysicsWorld::Get().stats();
        EXPECT_EQ(s.colliders, 21);
        EXPECT_EQ(s.bodies, 10);
    }
}

TEST_F(WorldTest, SteadyStepsAllocateNothing) {
    // A small arena in motion: kinematic fighters with triggers circling through pickups and
    // pushing boxes, contacts starting and ending every step.
    Floor();
    std::vector<Rigidbody*> fighters;
    for (int i = 0; i < 12; ++i) {
        GameObject* f = Make("Fighter", Vec3(0, 1, 0));
        AddCapsule(f, 0.5f, 2.0f);
        AddCapsule(f, 0.6f, 2.2f, true);
        fighters.push_back(AddBody(f, true));
        f->AddComponent<Tally>();
    }
    for (int i = 0; i < 8; ++i) AddSphere(Make("Pickup", Vec3(i - 4.0f, 0.25f, 3)), 0.25f, true);
    for (int i = 0; i < 6; ++i) {
        GameObject* box = Make("Box", Vec3(i * 1.5f - 4.0f, 0.5f, -3));
        AddBox(box, Vec3(1));
        AddBody(box);
        box->AddComponent<Tally>();
    }
    std::array<RaycastHit, 8> hits;
    auto frame = [&](int n) {
        float t = n * 0.02f;
        for (size_t i = 0; i < fighters.size(); ++i) {
            float a = t * (0.5f + 0.1f * i) + i;
            fighters[i]->MovePosition(Vec3(5 * std::cos(a), 1, 5 * std::sin(a)));
        }
        PhysicsWorld::Get().OnFixedStep(0.02f);
        Physics::SphereCastNonAlloc(Vec3(0, 1, 0), 0.5f, Vec3(std::cos(t), 0, std::sin(t)), hits, 8);
    };
    for (int i = 0; i < 600; ++i) frame(i); // warm: every buffer at its working size
    uint64_t bulletBefore = BulletAllocator::systemAllocations();
    gAllocations = 0;
    gCounting = true;
    for (int i = 600; i < 900; ++i) frame(i);
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    // Bullet's own blocks are counted by its allocator (not pooled, hence not counted, under ASan).
    if (BulletAllocator::installed()) {
        EXPECT_EQ(BulletAllocator::systemAllocations(), bulletBefore);
    }
    int enters = 0;
    for (Rigidbody* f : fighters) enters += f->GetComponent<Tally>()->enters;
    EXPECT_GT(enters, 20); // the loop really had contacts coming and going
}

} // namespace
