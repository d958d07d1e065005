// Engine core costs: one frame with many updating components, and saved-state writes.
#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdlib.h>

using namespace engine;

namespace {
// Times two separate costs: stepping a scene whose objects each add 90 per second of delta time to
// an angle, and writing integers through Prefs. The frame test builds its scene between
// Application::Init and Shutdown, so each run starts afresh. The write test only needs Prefs open
// on a database in a new temporary directory, which it closes before deleting the directory.
class Spinner : public Behaviour {
public:
    float angle = 0;
    void Update() override { angle += 90.0f * Time::deltaTime(); }
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warning);
    ApplicationDef def;
    Application::Init(def);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("obj")->AddComponent<Spinner>();
    Application::Step(1.0f / 60.0f); // Start pass and hook pruning
    for (auto _ : state) Application::Step(1.0f / 60.0f);
    state.counters["objects"] = n;
    Application::Shutdown();
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PrefsWrites(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warning);
    std::string tmpl = (std::filesystem::temp_directory_path() / "nimbrel-bench-XXXXXX").string();
    std::string dir = mkdtemp(tmpl.data());
    Prefs::Open(dir + "/prefs.db");
    int i = 0;
    for (auto _ : state) {
        // Keys wrap after 500, so i = 501 writes key1 again. From i = 500 on, each write replaces
        // an existing key.
        Prefs::SetInt("key" + std::to_string(i % 500), i);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    Prefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsWrites)->Iterations(10000)->Unit(benchmark::kMicrosecond);
} // namespace
