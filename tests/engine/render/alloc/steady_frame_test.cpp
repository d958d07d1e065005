// A steady-state frame of the render and animation hot paths makes no heap allocation.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/testkit/TestApp.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Counts calls to the replaced operator new, which serves the whole test program: engine, standard
// library and test framework alike. It is atomic because an allocation may come from any thread.
// Frees are not counted, so a buffer that is released and taken again every frame still shows up.
std::atomic<long> g_allocations{0};
}

// The replaced new and delete below pair malloc with free; GCC cannot see the pairing through
// the replacement and warns at every inlined delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    ++g_allocations;
    // malloc(0) may return null, which would be mistaken here for running out of memory; asking
    // for one byte gives zero-sized requests a real pointer.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// The compiler may pick this sized form for a delete, so it must end in free as well: the memory
// came from malloc.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

using SteadyFrameTest = testkit::TestApp;

TEST_F(SteadyFrameTest, AnimatorsParticlesTrailsAndLinesAllocateNothingOnceWarm) {
    auto clip = std::make_shared<AnimationClip>("Walk", 0.5f);
    clip->Rotate("Leg", 0, Vec3(-30, 0, 0)).Rotate("Leg", 0.25f, Vec3(30, 0, 0)).AddEvent(0.1f, "Step");
    auto hit = std::make_shared<AnimationClip>("Hit", 0.3f, false);
    hit->Rotate("Leg", 0.1f, Vec3(0, 0, 40));
    auto controller = std::make_shared<AnimatorController>("Walker");
    controller->AddParameter("Hit", AnimatorParameterType::Trigger);
    controller->AddLayer("Base");
    controller->AddState(0, "Walk", clip);
    controller->AddState(0, "Hit", hit);
    controller->AddAnyStateTransition(0, "Hit", 0.05f).If("Hit");
    controller->AddTransition(0, "Hit", "Walk", 0.1f).ExitTime(1.0f);
    std::vector<Animator*> animators;
    MeshBuilder b;
    b.AddBox(Vec3(1.0f));
    auto mesh = b.Build("Box");
    for (int i = 0; i < 10; ++i) {
        GameObject* go = GameObject::Create("Walker");
        GameObject* leg = GameObject::Create("Leg", go->transform());
        leg->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        leg->AddComponent<MeshRenderer>();
        auto* a = go->AddComponent<Animator>();
        a->SetController(controller);
        // The empty listener makes the "Step" event travel the whole delivery path, so that path
        // is measured too.
        a->onAnimationEvent().AddListener(Delegate<void(const AnimationEvent&)>::Owned(a, [](const AnimationEvent&) {}));
        animators.push_back(a);
    }
    GameObject* fx = GameObject::Create("Fountain");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->main.startLifetime = 1.0f;
    ps->emission.rateOverTime = 200.0f;
    ps->emission.bursts = {{0.2f, 30, 1, 0.0f}};
    ps->main.duration = 0.5f;
    GameObject* comet = GameObject::Create("Comet");
    comet->AddComponent<TrailRenderer>()->SetTime(0.3f);
    auto* line = GameObject::Create("Rope")->AddComponent<LineRenderer>();
    line->SetPositions({Vec3(0), Vec3(1, 1, 0), Vec3(2, 0, 0)});

    auto frame = [&](int i) {
        comet->transform()->SetPosition(Vec3(std::sin(i * 0.1f) * 3, 0, 0));
        // Every 20th frame one animator is hit, in turn: i = 240 gives 12 % 10 = 2. The warm-up
        // covers turns 0 to 11 and the measured part 12 to 23, so each of the ten blends into
        // "Hit" in both.
        if (i % 20 == 0) animators[static_cast<size_t>(i / 20) % animators.size()]->SetTrigger("Hit");
        (void)line->bounds();
        Step(1);
    };
    for (int i = 0; i < 240; ++i) frame(i); // pools and buffers reach their size
    long before = g_allocations.load();
    for (int i = 240; i < 480; ++i) frame(i);
    EXPECT_EQ(g_allocations.load() - before, 0);
    // Guards against passing with nothing running: 200 a second with a one-second life keeps about
    // 200 alive.
    EXPECT_GT(ParticleSystem::liveParticleCount(), 100);
}

} // namespace
