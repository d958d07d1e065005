// Cost of one frame of the tween library with 10,000 tweens running, and proof that a steady
// state allocates nothing: this binary counts every global operator new.
#include "engine/core/Engine.h"
#include "engine/tween/Tweening.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long long> g_allocations{0};
} // namespace

/// Global operator new calls so far in this binary; other benchmarks read it to prove a steady
/// state allocates nothing.
long long BenchAllocations() { return g_allocations.load(); }

// The replaced new and delete below pair malloc with free; GCC cannot see the pairing through
// the replacement and warns at every inlined delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace engine;

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

/// Looping forever, so the set stays the same size while measured.
Tween Forever(Tween t, int i) {
    return t.SetLoops(-1, LoopType::Yoyo).SetEase(i % 2 ? Ease::OutQuad : Ease::InOutSine);
}

struct Scene {
    std::vector<float> floats;
    std::vector<Transform*> transforms;

    /// `vec3` of the tweens move transforms, the rest tween floats through Tweens::To.
    Scene(int count, int vec3) : floats(static_cast<size_t>(count - vec3)) {
        for (int i = 0; i < count - vec3; ++i) {
            float* f = &floats[static_cast<size_t>(i)];
            Forever(Tweens::To([f] { return *f; }, [f](float v) { *f = v; }, 10.0f, 1.0f + 0.001f * i), i);
        }
        for (int i = 0; i < vec3; ++i) {
            Transform* t = GameObject::Create("moved")->transform();
            transforms.push_back(t);
            Forever(DOMove(t, Vec3(i % 100, 1, i / 100), 1.0f + 0.001f * i), i);
        }
        Tweens::Update(kFrame, kFrame); // startup: start values read
    }
    ~Scene() {
        Tweens::Reset();
        for (Transform* t : transforms)
            Object::DestroyImmediate(t->gameObject());
    }
};

/// Runs frames, reporting the time of one frame and the allocations made while measured.
void RunFrames(benchmark::State& state) {
    long long before = g_allocations.load();
    for (auto _ : state)
        Tweens::Update(kFrame, kFrame);
    long long allocations = g_allocations.load() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["tweens"] = Tweens::TotalActiveTweens();
    if (allocations != 0) state.SkipWithError("the tween update allocated in a steady state");
}

void BM_TweenFrame_Float10k(benchmark::State& state) {
    Scene scene(kTweens, 0);
    RunFrames(state);
}
BENCHMARK(BM_TweenFrame_Float10k)->Unit(benchmark::kMicrosecond);

void BM_TweenFrame_TransformVec3_10k(benchmark::State& state) {
    Scene scene(kTweens, kTweens);
    RunFrames(state);
}
BENCHMARK(BM_TweenFrame_TransformVec3_10k)->Unit(benchmark::kMicrosecond);

void BM_TweenFrame_Mixed10k(benchmark::State& state) {
    Scene scene(kTweens, kTweens / 2);
    RunFrames(state);
}
BENCHMARK(BM_TweenFrame_Mixed10k)->Unit(benchmark::kMicrosecond);

/// 1,000 looping sequences of four steps (two moves, an interval, a callback): 3,000 nested tweens.
void BM_TweenFrame_Sequences1k(benchmark::State& state) {
    std::vector<float> values(2000);
    int calls = 0;
    for (int i = 0; i < 1000; ++i) {
        float* a = &values[static_cast<size_t>(2 * i)];
        float* b = a + 1;
        Tweens::Sequence()
            .Append(Tweens::To([a] { return *a; }, [a](float v) { *a = v; }, 1.0f, 0.3f))
            .Join(Tweens::To([b] { return *b; }, [b](float v) { *b = v; }, 1.0f, 0.2f))
            .AppendInterval(0.1f)
            .AppendCallback([&calls] { ++calls; })
            .Append(Tweens::To([a] { return *a; }, [a](float v) { *a = v; }, 0.0f, 0.3f))
            .SetLoops(-1);
    }
    Tweens::Update(kFrame, kFrame);
    RunFrames(state);
    Tweens::Reset();
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_TweenFrame_Sequences1k)->Unit(benchmark::kMicrosecond);

/// Create 1,000 tweens and kill them: once the pool has grown, no allocation.
void BM_TweenCreateKill1k(benchmark::State& state) {
    float value = 0;
    auto burst = [&] {
        for (int i = 0; i < 1000; ++i)
            Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1.0f)
                .SetId("burst")
                .OnComplete([&value] { value = 0; });
        Tweens::Update(kFrame, kFrame);
        Tweens::Kill("burst");
    };
    burst();
    long long before = g_allocations.load();
    for (auto _ : state)
        burst();
    long long allocations = g_allocations.load() - before;
    state.counters["allocs_per_burst"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    if (allocations != 0) state.SkipWithError("creating tweens from the pool allocated");
    Tweens::Reset();
}
BENCHMARK(BM_TweenCreateKill1k)->Unit(benchmark::kMicrosecond);

} // namespace
