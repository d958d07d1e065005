// Spawning the arena's templates: one copy built, started for a frame and destroyed, per template;
// and a whole level's worth (hero, 8 enemies, a boss, 16 food pieces, the chest, 7 decorations),
// which is what every level change pays on top of the scene's managers.
#include "battle/fighters/Character.h"
#include "battle/match/GameConfig.h"
#include "battle/levels/MapController.h"
#include "content/game/ArenaPrefabs.h"
#include "content/game/OutfitPrefabs.h"

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicsWorld.h"

#include "bench/BenchGame.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

// Measures object spawning through the engine's own frame loop with Google Benchmark. Both
// benchmarks set the engine up with StartArena, place objects with Put, and step one frame after
// spawning and another after destroying, so an iteration's time holds two frames as well as the
// calls themselves. The setup and the final Shutdown stay outside the timed loop, and each
// benchmark call needs that pair around it.
constexpr const char* kTemplates[] = {
    "Prefabs/Hero",           "Prefabs/Enemy",       "Prefabs/Boss",        "Prefabs/Ragdolls/Enemy",
    "Prefabs/collectable.food", "Prefabs/WeaponChest", "Prefabs/Environment/Rock",
};

void StartArena() {
    Log::SetLevel(LogLevel::Error);
    Application::Init(ApplicationDef{});
    PhysicsWorld::Install();
    bench::RegisterGameOnce();
    GameObject* match = GameObject::Create("Match");
    match->AddComponent<MapController>();
    match->AddComponent<GameConfig>();
}

GameObject* Put(const char* path, float x, float z) {
    return Object::Instantiate(Resources::LoadPrefab(path), Vec3(x, 0.0f, z), Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void BM_SpawnTemplate(benchmark::State& state) {
    StartArena();
    const char* path = kTemplates[state.range(0)];
    for (auto _ : state) {
        GameObject* go = Put(path, 0.0f, 0.0f);
        Application::Step(1.0f / 60.0f);
        Object::Destroy(go);
        // This frame is timed too, so whatever the engine does in the frame after Destroy counts
        // towards the template's cost.
        Application::Step(1.0f / 60.0f);
    }
    state.SetLabel(path);
    Application::Shutdown();
}
// DenseRange includes both ends, hence the minus one: seven templates give the arguments 0 to 6,
// each an index into kTemplates.
BENCHMARK(BM_SpawnTemplate)->DenseRange(0, std::size(kTemplates) - 1)->Unit(benchmark::kMicrosecond);

void BM_SpawnLevel(benchmark::State& state) {
    StartArena();
    const std::vector<const Prefab*> decoration = content::EnvironmentTemplates();
    std::vector<GameObject*> level;
    for (auto _ : state) {
        level.push_back(Put("Prefabs/Hero", 0.0f, -3.5f));
        // The eight enemies stand two units apart in a row, at x = -7, -5 and so on up to 7.
        for (int i = 0; i < 8; ++i) level.push_back(Put("Prefabs/Enemy", float(i * 2 - 7), 4.0f));
        level.push_back(Put("Prefabs/Boss", 0.0f, 6.0f));
        // Integer division splits the food into two rows of eight: i = 11 gives x = 11 % 8 - 4 =
        // -1 and z = 11 / 8 - 1 = 0.
        for (int i = 0; i < 16; ++i) level.push_back(Put("Prefabs/collectable.food", float(i % 8 - 4), float(i / 8 - 1)));
        level.push_back(Put("Prefabs/WeaponChest", 5.0f, 0.0f));
        for (size_t i = 0; i < decoration.size(); ++i)
            level.push_back(Object::Instantiate(decoration[i], Vec3(float(i) * 1.5f - 5.0f, 0.0f, -7.0f),
                                                Quat(1.0f, 0.0f, 0.0f, 0.0f)));
        Application::Step(1.0f / 60.0f);
        for (GameObject* go : level) Object::Destroy(go);
        // The pointers must go before the next iteration, or it would destroy the same objects
        // again. The vector keeps its capacity, so later iterations don't pay for growing it.
        level.clear();
        Application::Step(1.0f / 60.0f);
    }
    Application::Shutdown();
}
BENCHMARK(BM_SpawnLevel)->Unit(benchmark::kMillisecond);

} // namespace
