// One frame of the main menu with every entry screen it has built (stats with its five upgrade
// buttons and values tab, the outfit chooser with two pages, the settings card, the tutorial
// overlay), headless, with the UI draw list built as the render pass would. Arg: which screen is
// open (0 the menu, 1 stats, 2 outfits). Reports global operator new calls per frame.
#include "ui/MenuController.h"
#include "content/game/ArenaUiPrefabs.h"
#include "persistence/DataController.h"
#include "progression/OutfitManager.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

#include "bench/BenchGame.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;
using Nimbrel::Application::Manager::OutfitManager;

void BM_MenuFrame(benchmark::State& state) {
    if (!bench::StartHeadlessUi(state)) return;
    Input::Install();
    // Twelve levels passed and every outfit owned: every entry of the menu shows, the chooser pages.
    DataController::SetCurrentLevelDisplay(12);
    OutfitManager::Reset();
    for (const auto& o : OutfitManager::GetOutfitCollection()->outfitDatas) o.Unlock();
    Object::Instantiate(Prefab::Find("UI/HUD"));
    auto* menu = Object::Instantiate(Prefab::Find("UI/Main Menu"))->GetComponent<MenuController>();
    Application::Step(1.0f / 60.0f);
    if (state.range(0) == 1) menu->ShowPopupLevelUp();
    if (state.range(0) == 2) menu->ShowPopupOutfit();
    UiDrawList list;
    auto step = [&] {
        Application::Step(1.0f / 60.0f);
        UiSystem::BuildDrawList(list, 1080, 1920);
    };
    for (int i = 0; i < 60; ++i) step();
    const long long before = BenchAllocations();
    for (auto _ : state) step();
    const long long allocations = BenchAllocations() - before;
    state.counters["screen"] = static_cast<double>(state.range(0));
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    Application::Shutdown();
    UiSystem::Uninstall();
    Input::Uninstall();
    OutfitManager::Reset();
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
