// One frame of the arena's screen furniture: the HUD (labels, the stick held right by the keys,
// the tutorial hand pulsing) under the main menu, headless, with the UI draw list built as the
// render pass would. Reports the global operator new calls per frame after a warm-up.
#include "ui/UIManager.h"
#include "content/game/ArenaUiPrefabs.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

#include "bench/BenchGame.h"

#include <benchmark/benchmark.h>


namespace {

using namespace engine;

void BM_HudFrame(benchmark::State& state) {
    if (!bench::StartHeadlessUi(state)) return;
    Input::Install();
    auto* ui = Object::Instantiate(Prefab::Find("UI/HUD"))->GetComponent<UIManager>();
    const bool withMenu = state.range(0) != 0;
    if (withMenu) Object::Instantiate(Prefab::Find("UI/Main Menu"));
    Application::Step(1.0f / 60.0f);
    ui->ShowJoystick();
    ui->panelTutorials->SetActive(true); // its hand pulses on unscaled time
    InputInjector::KeyDown(KeyCode::D);
    UiDrawList list;
    auto step = [&] {
        Application::Step(1.0f / 60.0f);
        UiSystem::BuildDrawList(list, 1080, 1920);
    };
    for (int i = 0; i < 60; ++i) step();
    const long long before = BenchAllocations();
    for (auto _ : state) step();
    const long long allocations = BenchAllocations() - before;
    state.counters["menu"] = withMenu;
    state.counters["stick_x"] = ui->GetJoystick()->Horizontal();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    Application::Shutdown();
    UiSystem::Uninstall();
    Input::Uninstall();
}
BENCHMARK(BM_HudFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
