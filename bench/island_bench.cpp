// One island frame: ten roaming animals, the keeper walking, every map object built at its last
// level. Arg 0: 0 headless (simulation and UI), 1 rendered offscreen at 540 x 960. Arg 1: 1 bursts
// four coins out of an animal every second (the keeper picks some up, the rest fly by themselves).
#include "bench/BenchGame.h"

#include "island/AnimalCreator.h"
#include "island/CollectableCoinManager.h"
#include "island/IdleAnimal.h"
#include "island/IdleCharacter.h"
#include "island/MapObjectData.h"
#include "persistence/DataController.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace engine;

// Starts the engine systems by hand, with or without a window, seeds the saved state, loads the
// "Idle" scene and then times single frames of it. The saved animals and map levels are written
// before the scene loads, so it starts from them. One step function drives both the warm-up and
// the timed loop, sharing a frame counter that schedules the keeper's turns and the coin bursts.
void BM_IslandFrame(benchmark::State& state) {
    const bool offscreen = state.range(0) != 0;
    const bool coins = state.range(1) != 0;
    Log::SetLevel(LogLevel::Error);
    ApplicationDef def;
    def.headless = true;
    Application::Init(def);
    if (offscreen) {
        WindowDef wd;
        wd.width = 540;
        wd.height = 960;
        wd.offscreen = true;
        // Only the application has been started at this point, so it is all this early exit has to
        // shut down.
        if (!Window::Create(wd)) {
            state.SkipWithError("no offscreen window");
            Application::Shutdown();
            return;
        }
    } else {
        // With no window to take a size from, the screen size is set by hand.
        Screen::SetHeadlessSize(1080, 1920);
    }
    Input::Install();
    AudioMixer::Install(true);
    if (!UiSystem::Install()) {
        state.SkipWithError("no font");
        Application::Shutdown();
        return;
    }
    PhysicsWorld::Install();
    RenderSystem::Startup();
    bench::RegisterGameOnce();
    // mkdtemp replaces the six X characters in place, so the template has to be a writable string
    // and not a literal.
    std::string tmpl = "/tmp/nimbrel-bench-XXXXXX";
    Prefs::Open(std::string(mkdtemp(tmpl.data())) + "/prefs.db");
    for (const char* s : {"cat", "dog", "pig", "cow", "fox", "bear", "panda", "tiger", "lion", "sheep"})
        DataController::AddTotalAnimal(s);
    // The saved index counts from zero: four entries in objectDatas store 3, the last one.
    for (MapObjectData* d : MapObjectData::LoadAll())
        Prefs::SetInt(d->name + "_Index", static_cast<int>(d->objectDatas.size()) - 1);
    SceneManager::LoadSceneImmediate("Idle");
    InputInjector::KeyDown(KeyCode::UpArrow);
    int frame = 0;
    auto step = [&] {
        // The keeper walks up and down the island.
        if (++frame % 120 == 0) {
            // At frame 120 the quotient is 1, so the keeper turns down; at 240 it is 2 and he
            // turns up again. The old key is released before the new one goes down, so the two are
            // not held together.
            const bool up = (frame / 120) % 2 == 0;
            InputInjector::KeyUp(up ? KeyCode::DownArrow : KeyCode::UpArrow);
            InputInjector::KeyDown(up ? KeyCode::UpArrow : KeyCode::DownArrow);
        }
        // The empty check also protects the modulo below from dividing by zero.
        if (coins && frame % 60 == 0 && CollectableCoinManager::instance && AnimalCreator::instance &&
            !AnimalCreator::instance->idleAnimals.empty()) {
            const auto& animals = AnimalCreator::instance->idleAnimals;
            // Each burst picks the next animal in turn: with ten of them, frame 60 takes index 1
            // and frame 600 wraps to index 0. An empty entry skips that second's burst.
            if (const IdleAnimal* a = animals[static_cast<size_t>(frame / 60) % animals.size()].get())
                CollectableCoinManager::instance->ExplosionCoin(a->transform()->position());
        }
        Application::Step(1.0f / 60.0f);
    };
    // These 300 frames cover turns at frames 120, 240 and, with coins on, five bursts, so the
    // first growth of the pools stays out of the count taken next.
    for (int i = 0; i < 300; ++i) step();
    const long long before = BenchAllocations();
    for (auto _ : state) step();
    state.counters["animals"] = AnimalCreator::instance ? static_cast<double>(AnimalCreator::instance->idleAnimals.size()) : 0;
    if (coins && CollectableCoinManager::instance)
        state.counters["coin_pool"] = static_cast<double>(CollectableCoinManager::instance->collectableCoins.size());
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(BenchAllocations() - before) / static_cast<double>(state.iterations()));
    // The application goes down first, while the UI, audio, renderer, window and prefs it may
    // still use are in place.
    Application::Shutdown();
    UiSystem::Uninstall();
    AudioMixer::Uninstall();
    RenderSystem::Shutdown();
    Window::Destroy();
    Prefs::Close();
}
BENCHMARK(BM_IslandFrame)
    ->ArgNames({"offscreen", "coins"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
