// Restarting named chains on many nodes every frame, the way buttons and popping labels do:
// stop by name, build, close, update. Once the pools and lists have grown nothing allocates.
#include "bench/BenchGame.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweening.h"
#include "foundation/Node.h"

#include <benchmark/benchmark.h>

#include <vector>


namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Restart(Nimbrel::Node* n) {
    n->StopTween("pop");
    n->Scale(0.1f, 1.1f);
    n->Delay(0.05f);
    n->Scale(0.1f, 1.0f);
    n->Name("pop");
    n->Sequence();
}

void BM_NodeRestartChains(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<Nimbrel::Node*> nodes;
    for (int i = 0; i < count; ++i) nodes.push_back(engine::GameObject::Create("n")->AddComponent<Nimbrel::Node>());
    auto frame = [&] {
        for (Nimbrel::Node* n : nodes) Restart(n);
        engine::Tweens::Update(kFrame, kFrame);
    };
    for (int i = 0; i < 3; ++i) frame(); // pools and lists reach their size
    long long before = BenchAllocations();
    for (auto _ : state) frame();
    long long allocations = BenchAllocations() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    if (allocations != 0) state.SkipWithError("restarting chains allocated in a steady state");
    engine::Tweens::Reset();
    for (Nimbrel::Node* n : nodes) engine::Object::DestroyImmediate(n->gameObject());
}
BENCHMARK(BM_NodeRestartChains)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
