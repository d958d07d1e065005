// Physics step and query costs on an arena like the game's: kinematic fighters with triggers
// walking over the floor, pickups, and crates they shove about.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

using namespace engine;

namespace {

/// Counts trigger enters so the contact calls are really delivered.
class EnterCounter : public Behaviour {
public:
    // One total for all fighters, which also survives from one benchmark run to the next, so a
    // reader has to zero it first.
    static inline long enters = 0;
    void OnTriggerEnter(Collider*) override { ++enters; }
};

/// 20 × 20 floor with walls, `fighters` kinematic capsules (solid + trigger) on "Player" that walk
/// Lissajous paths through 20 pickup triggers and shove `crates` dynamic boxes.
class Arena {
public:
    // Builds the whole scene on a freshly initialised application and then runs it in. The
    // pointers kept here belong to the scene's objects and stay usable until the destructor shuts
    // the application down, so two arenas must not be alive at once.
    Arena(int fighters, int crates) {
        ApplicationDef def;
        def.headless = true;
        Application::Init(def);
        Log::SetLevel(LogLevel::Warning);
        PhysicsWorld::Install();
        // A fixed seed gives the same phases, crate positions and query inputs in each run, which
        // keeps timings comparable.
        Random::InitState(7);
        // Centred at -0.5 and 1 thick, the floor has its top at y = 0.
        Box(Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
        for (float s : {-1.0f, 1.0f}) {
            // Walls 1 thick at 10.5 have their inner faces at 10, flush with the floor's edge.
            // This pair is 22 long, so it also closes the corners.
            Box(Vec3(10.5f * s, 2, 0), Vec3(1, 4, 22));
            Box(Vec3(0, 2, 10.5f * s), Vec3(20, 4, 1));
        }
        for (int i = 0; i < 20; ++i) {
            GameObject* food = GameObject::Create("Food");
            // Five columns and four rows, using integer division for the row: i = 7 lands at x =
            // 0, z = -2.
            food->transform()->SetPosition(Vec3(-8.0f + 4.0f * (i % 5), 0.25f, -6.0f + 4.0f * (i / 5)));
            food->AddComponent<SphereCollider>()->SetRadius(0.25f);
            food->GetComponent<SphereCollider>()->SetIsTrigger(true);
        }
        for (int i = 0; i < fighters; ++i) {
            GameObject* f = GameObject::Create("Fighter");
            f->SetLayer(LayerMask::Player);
            // All fighters start on one spot; the first Step sends each to its own path.
            f->transform()->SetPosition(Vec3(0, 1, 0));
            f->AddComponent<CapsuleCollider>();
            auto* trigger = f->AddComponent<CapsuleCollider>();
            trigger->SetRadius(0.6f);
            trigger->SetHeight(2.2f);
            trigger->SetIsTrigger(true);
            auto* rb = f->AddComponent<Rigidbody>();
            rb->SetIsKinematic(true);
            f->AddComponent<EnterCounter>();
            bodies_.push_back(rb);
            // Pushed together with the body, because Step reads both lists with the same index.
            phase_.push_back(Random::Range(0.0f, 6.28f));
        }
        for (int i = 0; i < crates; ++i) {
            GameObject* c = GameObject::Create("Crate");
            // Start heights cycle through 0.5, 1.5 and 2.5.
            c->transform()->SetPosition(Vec3(Random::Range(-8.0f, 8.0f), 0.5f + (i % 3), Random::Range(-8.0f, 8.0f)));
            c->AddComponent<BoxCollider>();
            crates_.push_back(c->AddComponent<Rigidbody>());
        }
        for (int i = 0; i < 100; ++i) Step(); // crates settle, every buffer reaches its working size
    }
    ~Arena() { Application::Shutdown(); }

    // Sets the fighters' targets first, so the physics step that follows carries them out, and
    // then brings back stray crates. It calls the physics world directly, which keeps the rest of
    // the application's frame out of the timing.
    void Step() {
        time_ += 0.02f;
        for (size_t i = 0; i < bodies_.size(); ++i) {
            // Later fighters walk faster: index 0 advances 0.4 radians a second, index 199 about
            // 2.39.
            float a = phase_[i] + time_ * (0.4f + 0.01f * static_cast<float>(i));
            // An amplitude of 8.5 keeps the centres inside the walls at 10, and the factor 1.7
            // makes the z swing run out of step with x.
            bodies_[i]->MovePosition(Vec3(8.5f * std::sin(a), 1, 8.5f * std::sin(1.7f * a + phase_[i])));
        }
        PhysicsWorld::Get().OnFixedStep(0.02f);
        // Crates knocked out of the arena come back in, as the game clears what leaves the arena.
        for (Rigidbody* c : crates_) {
            Vec3 p = c->position();
            // The outer wall faces are at 11 and the floor's underside at -1, so a crate has to be
            // clearly out before it is moved.
            if (std::fabs(p.x) < 12 && std::fabs(p.z) < 12 && p.y > -2) continue;
            c->SetPosition(Vec3(Random::Range(-8.0f, 8.0f), 3, Random::Range(-8.0f, 8.0f)));
            // Without this the crate would keep the speed it left with and could fly straight out
            // again.
            c->SetVelocity(Vec3(0.0f));
        }
    }

private:
    static void Box(const Vec3& at, const Vec3& size) {
        GameObject* go = GameObject::Create("Wall");
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize(size);
    }
    std::vector<Rigidbody*> bodies_;
    std::vector<Rigidbody*> crates_;
    std::vector<float> phase_;
    float time_ = 0;
};

void BM_ArenaStep(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)), 30);
    // Cleared after the arena is built, so enters from its 100 settling steps do not count.
    EnterCounter::enters = 0;
    for (auto _ : state) arena.Step();
    PhysicsStats s = PhysicsWorld::Get().stats();
    // Pairs and touching describe the last step only, while enters are averaged over all timed
    // steps.
    state.counters["pairs"] = s.broadphasePairs;
    state.counters["touching"] = s.touching;
    state.counters["enters/step"] = static_cast<double>(EnterCounter::enters) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ArenaStep)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// The inputs are drawn before timing and the arena stands still during it, so each iteration
// repeats the same 1000 casts and random numbers cost nothing.
void BM_SphereCasts1000(benchmark::State& state) {
    Arena arena(50, 30);
    std::array<Vec3, 1000> from, dir;
    for (size_t i = 0; i < from.size(); ++i) {
        from[i] = Vec3(Random::Range(-9.0f, 9.0f), 1.0f, Random::Range(-9.0f, 9.0f));
        float a = Random::Range(0.0f, 6.28f);
        dir[i] = Vec3(std::cos(a), 0, std::sin(a));
    }
    // Casts see fighters and default-layer objects, and ignoring triggers leaves out the pickups
    // and the fighters' outer capsules.
    int mask = LayerMask::GetMask("Player", "Default");
    long hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        for (size_t i = 0; i < from.size(); ++i)
            hits += Physics::SphereCast(from[i], 0.5f, dir[i], hit, 5.0f, mask, QueryTriggerInteraction::Ignore);
    }
    // A share of all casts: 600 hits in each round of 1000 gives 0.6.
    state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations() * from.size());
}
BENCHMARK(BM_SphereCasts1000)->Unit(benchmark::kMicrosecond);

void BM_Raycasts1000(benchmark::State& state) {
    Arena arena(50, 30);
    std::array<Vec3, 1000> from, dir;
    for (size_t i = 0; i < from.size(); ++i) {
        from[i] = Vec3(Random::Range(-9.0f, 9.0f), Random::Range(0.2f, 3.0f), Random::Range(-9.0f, 9.0f));
        float a = Random::Range(0.0f, 6.28f);
        // The slope makes rays end on the floor if nothing is in the way: from the greatest
        // height, 3, that takes about 15.3 units, within the range of 20.
        dir[i] = Vec3(std::cos(a), -0.2f, std::sin(a));
    }
    for (auto _ : state) {
        RaycastHit hit;
        for (size_t i = 0; i < from.size(); ++i) benchmark::DoNotOptimize(Physics::Raycast(from[i], dir[i], hit, 20.0f));
    }
}
BENCHMARK(BM_Raycasts1000)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere1000(benchmark::State& state) {
    Arena arena(50, 30);
    std::array<Vec3, 1000> at;
    for (Vec3& p : at) p = Vec3(Random::Range(-9.0f, 9.0f), 0.8f, Random::Range(-9.0f, 9.0f));
    // One buffer of 16 serves all queries, so each overwrites the last one's results; only the
    // returned value is kept alive for the timing.
    std::array<Collider*, 16> found;
    for (auto _ : state)
        for (const Vec3& p : at) benchmark::DoNotOptimize(Physics::OverlapSphereNonAlloc(p, 1.5f, found));
}
BENCHMARK(BM_OverlapSphere1000)->Unit(benchmark::kMicrosecond);

} // namespace
