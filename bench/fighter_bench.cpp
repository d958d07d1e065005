// One arena frame of fighters alone (no renderer, UI or feedback): N charging enemies wander,
// chase, wind up and dash into a hero that neither moves nor dies, with tweens and physics.
// Reports the global operator new calls per frame after a warm-up.
#include "bench/BenchGame.h"
#include "battle/fighters/Character.h"
#include "battle/match/GameConfig.h"
#include "battle/levels/MapController.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>


namespace {

using namespace engine;

Character* MakeFighter(bool isEnemy, const Vec3& pos, const UpgradeTable::Data& stats) {
    GameObject* go = GameObject::Create(isEnemy ? "Enemy" : "Hero");
    go->transform()->SetPosition(pos);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    for (bool trigger : {false, true}) {
        auto* c = go->AddComponent<CapsuleCollider>();
        c->SetRadius(trigger ? 0.5f : 0.4f);
        c->SetHeight(2.0f);
        c->SetCenter(Vec3(0.0f, 1.0f, 0.0f));
        c->SetIsTrigger(trigger);
    }
    auto* f = go->AddComponent<Character>();
    f->isEnemy = isEnemy;
    f->isCharge = isEnemy;
    f->Init(stats);
    if (!isEnemy) f->InitHealth();
    return f;
}

void BM_FighterFrame(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warning);
    ApplicationDef def;
    Application::Init(def);
    AudioMixer::Install(true); // strikes and dashes play their sounds, as in the game
    PhysicsWorld::Install();
    GameObject* match = GameObject::Create("Match");
    // Wide bounds: enemies that miss the hero would otherwise dash off the 18-unit arena and die.
    match->AddComponent<MapController>()->mapBound = MapController::Bound{50, 50, -50, -50};
    match->AddComponent<GameConfig>();
    UpgradeTable::Data hero;
    hero.Health = 1e9f; // never dies, never knocked away
    MakeFighter(false, Vec3(0.0f, 0.0f, -3.55f), hero);
    UpgradeTable::Data enemy;
    enemy.Health = 10.0f;
    enemy.Attack = 1.0f;
    enemy.Speed = 2.0f;
    enemy.Charge = 3.0f;
    enemy.MinStrength = 2.0f;
    enemy.MaxStrength = 4.0f;
    const int n = static_cast<int>(state.range(0));
    std::vector<Character*> enemies;
    for (int i = 0; i < n; ++i)
        enemies.push_back(MakeFighter(true, Vec3(float(i % 15) - 7.0f, 0.0f, float(i / 15 % 15) - 5.0f), enemy));
    Application::Step(1.0f / 60.0f);
    for (Character* e : enemies) e->SetEnemyRun();
    for (int i = 0; i < 300; ++i) Application::Step(1.0f / 60.0f); // pools and lists reach their size
    const long long before = BenchAllocations();
    for (auto _ : state) Application::Step(1.0f / 60.0f);
    const long long allocations = BenchAllocations() - before;
    int standing = 0;
    for (Character* e : enemies) standing += e->isDead ? 0 : 1;
    state.counters["fighters"] = n;
    state.counters["standing"] = standing;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    Application::Shutdown();
    AudioMixer::Uninstall();
}
BENCHMARK(BM_FighterFrame)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
