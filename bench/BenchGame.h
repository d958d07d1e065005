#pragma once

namespace benchmark {
class State;
}

/// Global operator new calls so far in this binary (the counting operator new in
/// tween_bench.cpp); benchmarks read it around their timed loop to show a steady state.
long long BenchAllocations();

namespace bench {

/// Registers every scene and template of the game once per process (building them again for
/// every benchmark would only cost time).
void RegisterGameOnce();

/// A headless application with a 1080 × 1920 screen, the UI system and the game registered.
/// False (and the benchmark skipped) when no font is found.
bool StartHeadlessUi(benchmark::State& state);

} // namespace bench
