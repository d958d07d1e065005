// Offscreen frame cost of a busy arena at 540 x 960 on the software GL: 500 instanced props, 30
// animated rigs (humanoids and animals), 1,000 live particles, soft shadows. Counters give the CPU
// time inside the renderer and the draw calls of a frame.
#include "content/models/AnimalLook.h"
#include "content/models/AnimalRig.h"
#include "content/models/ArenaFloor.h"
#include "content/models/HumanoidRig.h"
#include "content/models/Props.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>


using namespace engine;
using namespace content;

namespace {

// Builds one busy scene, opens it a single time for the process and times whole frames of it with
// renderer statistics alongside. Open registers this builder under a scene name and loads it,
// which is how the builder comes to run. Both benchmark variants then step the same live scene, so
// the second continues where the first stopped. Open has to succeed before anything reads the
// render system.
void BuildArena(Scene&) {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(52, 58, 0));
    sun->AddComponent<Light>();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition(Vec3(0, 17, -15));
    cam->transform()->LookAt(Vec3(0, 0, 0.5f));
    cam->AddComponent<Camera>()->SetFieldOfView(55.0f);
    ArenaFloor::Build(FloorLook::Sand, Vec2(20.0f, 20.0f));
    ArenaFloor::Water();

    // 500 props of five kinds on a jittered grid.
    for (int i = 0; i < 500; ++i) {
        GameObject* p = nullptr;
        switch (i % 5) {
        case 0: p = Props::Crate(); break;
        case 1: p = Props::Barrel(); break;
        // Rocks come at i = 2, 7, 12 and so on, so i % 3 gives 2, 1, 0 and goes through the three
        // variants in turn.
        case 2: p = Props::Rock(i % 3); break;
        case 3: p = Props::Bush(); break;
        default: p = Props::Coin(); break;
        }
        // There are 23 props to a row, 0.85 apart: i = 24 is column 1, row 1, at -8.65 on both
        // axes. The last row, 21, holds the remaining 17.
        float x = -9.5f + 0.85f * static_cast<float>(i % 23), z = -9.5f + 0.85f * static_cast<float>(i / 23);
        p->transform()->SetPosition(Vec3(x, 0, z));
        p->transform()->SetLocalScale(Vec3(0.5f));
        p->transform()->SetRotation(Quaternion::Euler(0, 37.0f * i, 0));
    }
    // 30 rigs, all animating.
    const auto& species = AnimalLook::Species();
    for (int i = 0; i < 30; ++i) {
        // Even indices are humanoids, and every fourth index is a hero, which makes 8 heroes, 7
        // enemies and 15 animals.
        GameObject* rig = i % 2 == 0 ? HumanoidRig::Build(i % 4 == 0 ? HumanoidRig::Hero() : HumanoidRig::Enemy())
                                     : AnimalRig::Build(species[static_cast<size_t>(i) % species.size()]);
        // 0.2094 is a thirtieth of a full turn in radians, so the rigs stand evenly on a circle of
        // radius 6.
        float a = 0.2094f * i;
        rig->transform()->SetPosition(Vec3(std::cos(a) * 6.0f, 0, std::sin(a) * 6.0f));
        Animator* an = rig->GetComponent<Animator>();
        // The two kinds of rig are set moving by different parameters, a flag for humanoids and a
        // speed for animals.
        if (i % 2 == 0) an->SetBool("Run", true);
        else an->SetFloat("Velocity", 1.0f);
    }
    // Four fountains of 250 long-lived particles each.
    for (int k = 0; k < 4; ++k) {
        GameObject* go = GameObject::Create("Fountain");
        go->transform()->SetPosition(Vec3(-6.0f + 4.0f * k, 0.5f, 0));
        go->transform()->SetRotation(Quaternion::Euler(-90, 0, 0));
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.startLifetime = 2.5f;
        ps->main.startSpeed = ParticleSystem::Range(2.0f, 4.0f);
        ps->main.startSize = 0.25f;
        ps->main.maxParticles = 250;
        ps->main.gravityModifier = 0.3f;
        // 100 a second living 2.5 seconds settles at 250, exactly the maximum set above, so a
        // fountain is full after 2.5 seconds.
        ps->emission.rateOverTime = 100.0f;
        ps->colorOverLifetime.enabled = true;
        ps->colorOverLifetime.color = Gradient(Color(1, 0.9f, 0.5f, 1), Color(1, 1, 1, 0));
    }
}

// The static is initialised on the first call only, so later calls return the stored result,
// including a failure, without trying again. The scene is left running for the next variant.
bool Open() {
    static bool opened = [] {
        Log::Init("", LogLevel::Warning);
        ApplicationDef def;
        def.headless = true;
        Application::Init(def);
        WindowDef wd;
        wd.width = 540;
        wd.height = 960;
        wd.offscreen = true;
        // The window comes before the renderer, since GL calls need a context to work in.
        if (!Window::Create(wd)) return false;
        RenderSystem::Startup();
        SceneManager::RegisterScene("RenderBench", BuildArena);
        SceneManager::LoadSceneImmediate("RenderBench");
        // Fill the particle pools and warm every cache before timing.
        for (int i = 0; i < 180; ++i) Application::Step(1.0f / 60.0f);
        return true;
    }();
    return opened;
}

// Frame time comes from the benchmark's clock, while the renderer's own CPU time is read from its
// statistics after each step and summed.
void BM_RenderArenaFrame(benchmark::State& state) {
    if (!Open()) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    double cpu = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        Application::Step(1.0f / 60.0f);
        // Blocks until the GL work issued so far is done. The wait falls outside Step but inside
        // the timed loop, so it lengthens the measured frame.
        if (state.range(0)) glFinish();
        cpu += RenderSystem::Get().stats().cpuMilliseconds;
        ++frames;
    }
    // The counts below are those of the last frame; only the CPU time is an average.
    const RenderStats& s = RenderSystem::Get().stats();
    // The lower bound of 1 avoids a division by zero if no frame ran.
    state.counters["renderer_cpu_ms"] = cpu / static_cast<double>(std::max<int64_t>(1, frames));
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_calls"] = s.shadowDrawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["shadow_triangles"] = s.shadowTriangles;
    state.counters["instances"] = s.instances;
    state.counters["particles"] = s.particles;
}
// finish:0 is the loop as the game runs it; finish:1 also waits for the rasteriser every frame.
BENCHMARK(BM_RenderArenaFrame)->ArgName("finish")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
