// One arena frame of damage feedback: N fighters turning under their health bars, each
// hit once a second (bar update, preview tween, damage popup from the pool), headless with the UI
// layout. Reports the global operator new calls per frame once the pools have grown.
#include "battle/fighters/DamagePopUp.h"
#include "battle/fighters/HealBarController.h"
#include "battle/fighters/HealthyBar.h"
#include "content/game/BattleFeedbackPrefabs.h"

#include "engine/core/Engine.h"
#include "engine/core/Quaternion.h"
#include "engine/ui/UiSystem.h"

#include "bench/BenchGame.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>


namespace {

using namespace engine;

void BM_FeedbackFrame(benchmark::State& state) {
    if (!bench::StartHeadlessUi(state)) return;
    auto* bars = GameObject::Create("HealBarController")->AddComponent<HealBarController>();
    auto* popups = GameObject::Create("DamagePopUp")->AddComponent<DamagePopUp>();
    const int n = static_cast<int>(state.range(0));
    std::vector<Transform*> fighters;
    std::vector<HealthyBar*> healthBars;
    for (int i = 0; i < n; ++i) {
        Transform* f = GameObject::Create("Fighter")->transform();
        f->SetPosition({static_cast<float>(i % 20) - 10.0f, 0, static_cast<float>(i / 20) - 5.0f});
        HealthyBar* bar = bars->GetBar(i > 0, HealBarController::kDefaultOffset, f);
        bar->Init(1000);
        fighters.push_back(f);
        healthBars.push_back(bar);
    }
    const std::string damage = "-30"; // short: no heap text
    int frame = 0;
    auto step = [&] {
        for (int i = 0; i < n; ++i) {
            fighters[i]->SetRotation(Quaternion::Euler(0, static_cast<float>((frame * 7 + i * 31) % 360), 0));
            if ((i + frame) % 60 != 0) continue;
            HealthyBar* bar = healthBars[i];
            bar->UpdateHealth(bar->current > 40 ? bar->current - 3 : 1000);
            popups->SpawnText(damage, fighters[i]->position() + Vec3(0, 3, 0));
        }
        Application::Step(1.0f / 60.0f);
        ++frame;
    };
    for (int i = 0; i < 90; ++i) step(); // popups, tweens and lists reach their size
    const long long before = BenchAllocations();
    for (auto _ : state) step();
    const long long allocations = BenchAllocations() - before;
    state.counters["fighters"] = n;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    Application::Shutdown();
    UiSystem::Uninstall();
}
BENCHMARK(BM_FeedbackFrame)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
