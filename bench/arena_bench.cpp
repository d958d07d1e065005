// The real arena frame: the "Gameplay" scene after the play hand-over, with its HUD, indicators,
// fighters, tweens, physics, pickups and feedback, headless or rendered offscreen at 540 x 960.
// Cases: the level table's most crowded row, and 10, 50 or 200 charging enemies crowding the hero;
// and the heaviest row of the new kinds (fireballs in flight, blasts, dashes bouncing off the
// shield booster's bubble) over its first 15 s.
// The hero cannot die and the arena's bounds are widened, so the count stays fixed while timed.
// Also: reloading "Gameplay", and start-up (systems, "Startup", "Gameplay") to the first menu frame.
#include "bench/BenchGame.h"

#include "battle/fighters/Character.h"
#include "collection/Pet.h"
#include "battle/match/GameConfig.h"
#include "battle/levels/LevelData.h"
#include "battle/levels/MapController.h"
#include "ui/BoosterList.h"
#include "ui/MenuController.h"
#include "battle/weapons/WeaponsManager.h"
#include "foundation/Events.h"
#include "battle/fighters/UpgradeTable.h"
#include "battle/variants/Bomb.h"
#include "content/game/ArenaPrefabs.h"
#include "content/game/GameScenes.h"
#include "persistence/DataController.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>


using namespace engine;

namespace bench {
void RegisterGameOnce() {
    static const bool done = [] {
        content::RegisterGameScenes();
        return true;
    }();
    (void)done;
}

bool StartHeadlessUi(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warning);
    Application::Init(ApplicationDef{});
    Screen::SetHeadlessSize(1080, 1920);
    if (!UiSystem::Install()) {
        state.SkipWithError("no font");
        return false;
    }
    RegisterGameOnce();
    return true;
}
} // namespace bench

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string TempPrefs() {
    std::string tmpl = "/tmp/nimbrel-bench-XXXXXX";
    return std::string(mkdtemp(tmpl.data())) + "/prefs.db";
}

/// Application, systems and saved state as the game sets them up; false without a window when
/// `offscreen` (no GL here).
bool StartGame(bool offscreen) {
    Log::SetLevel(LogLevel::Error);
    ApplicationDef def;
    def.headless = true; // fixed 1/60 s steps either way; offscreen adds the real renderer
    Application::Init(def);
    if (offscreen) {
        WindowDef wd;
        wd.width = 540;
        wd.height = 960;
        wd.offscreen = true;
        if (!Window::Create(wd)) return false;
    } else {
        Screen::SetHeadlessSize(1080, 1920);
    }
    Input::Install();
    AudioMixer::Install(true);
    if (!UiSystem::Install()) return false;
    PhysicsWorld::Install();
    RenderSystem::Startup();
    bench::RegisterGameOnce();
    Prefs::Open(TempPrefs());
    // Seen tutorials: their panels would freeze the match.
    Prefs::SetInt("is_show_tutorials", 1);
    Prefs::SetInt("Show_Tut_Weapon", 1);
    return true;
}

void StopGame() {
    Application::Shutdown();
    UiSystem::Uninstall();
    AudioMixer::Uninstall();
    RenderSystem::Shutdown();
    Window::Destroy();
    Prefs::Close();
}

/// The row with the most fighters.
int CrowdedRow() {
    const LevelData* table = Resources::Load<LevelData>("Level Data");
    int best = 0, most = -1;
    for (int i = 0; table && i < table->Length(); ++i) {
        const LevelData::Data& r = (*table)[i];
        const int n = r.Enemy1 + r.Boss + r.EnemyBomb + r.EnemyShield + r.EnemyMage;
        if (n > most) {
            most = n;
            best = i;
        }
    }
    return best;
}

/// The row with the most enemies of the new kinds (bomb carriers, mages, shield bearers), then
/// the most fighters.
int VariantRow() {
    const LevelData* table = Resources::Load<LevelData>("Level Data");
    int best = 0, most = -1;
    for (int i = 0; table && i < table->Length(); ++i) {
        const LevelData::Data& r = (*table)[i];
        const int n = (r.EnemyBomb + r.EnemyShield + r.EnemyMage) * 100 + r.Enemy1 + r.Boss;
        if (n > most) {
            most = n;
            best = i;
        }
    }
    return best;
}

/// Loads "Gameplay" at `row`, adds `extra` plain enemies in rings round the hero, presses play
/// and lets the start delay pass, then `settle` more frames. Returns the enemies in the match.
int EnterMatch(int row, int extra, int settle = 300, bool bubble = false) {
    DataController::SetCurrentLevel(row);
    DataController::SetCurrentLevelDisplay(row);
    SceneManager::LoadSceneImmediate("Gameplay");
    for (int i = 0; i < 3; ++i) Application::Step(kFrame);
    MapController::Manager->mapBound = MapController::Bound{60, 60, -60, -60};
    const Prefab* enemy = Resources::LoadPrefab(content::ArenaPaths::kEnemy);
    const UpgradeTable::Data stats = Resources::Load<UpgradeTable>("Tables/Enemy")->GetDatByLevel(1);
    for (int i = 0; i < extra; ++i) {
        const float ring = 3.0f + static_cast<float>(i / 20) * 1.5f, a = 0.314f * static_cast<float>(i);
        const Vec3 at = MapController::kHeroStart + Vec3(std::cos(a) * ring, 0.0f, std::sin(a) * ring);
        Object::Instantiate(enemy, at, QuatIdentity)->GetComponent<Character>()->Init(stats);
    }
    MenuController::Manager->HideAllUI();
    for (int i = 0; i < 30; ++i) Application::Step(kFrame); // the menu's hand-over
    // From the second level on the booster wheel comes first: declined, as it leaves the match as is.
    if (BoosterList* wheel = MenuController::Manager->listBooster.get(); wheel && wheel->gameObject()->activeSelf())
        wheel->OnButtonLoseClicked();
    for (int i = 0; i < 90; ++i) Application::Step(kFrame); // the start delay
    Character* hero = GameConfig::Manager->player();
    hero->maxHeal = hero->currentHeal = 1e9f;
    if (bubble) GameConfig::Manager->SetShield();
    for (int i = 0; i < settle; ++i) Application::Step(kFrame); // pools and lists reach their size
    return GameConfig::Manager->TotalEnemy();
}

/// StartGame, or the benchmark skipped (and everything stopped) when it cannot run.
bool StartOrSkip(benchmark::State& state, bool offscreen) {
    if (StartGame(offscreen)) return true;
    state.SkipWithError("no offscreen GL window or no font");
    StopGame();
    return false;
}

/// The timed frames (each finished on the GPU when rendered) and their allocations a frame.
void TimeFrames(benchmark::State& state, bool offscreen) {
    const long long before = BenchAllocations();
    double drawCalls = 0, uiDrawCalls = 0, triangles = 0, shadowTriangles = 0, renderCpu = 0, lodBias = 0;
    for (auto _ : state) {
        Application::Step(kFrame);
        if (offscreen) glFinish();
        const RenderStats& rs = RenderSystem::Get().stats();
        drawCalls += rs.drawCalls;
        uiDrawCalls += UiRenderer::lastDrawCalls();
        triangles += rs.triangles;
        shadowTriangles += rs.shadowTriangles;
        renderCpu += rs.cpuMilliseconds;
        lodBias += rs.lodBias;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(BenchAllocations() - before) /
                                                            static_cast<double>(state.iterations()));
    // BENCH_SCREENSHOT=dir keeps each rendered case's last frame, to see what was timed.
    if (const char* dir = std::getenv("BENCH_SCREENSHOT"); offscreen && dir && Window::Get()) {
        static int shot = 0;
        Window::Get()->SaveScreenshot(std::string(dir) + "/frame-" + std::to_string(++shot) + ".png");
    }
    if (offscreen) {
        const auto n = static_cast<double>(state.iterations());
        state.counters["draw_calls"] = drawCalls / n;
        state.counters["ui_draw_calls"] = uiDrawCalls / n;
        state.counters["triangles"] = triangles / n;
        state.counters["shadow_tris"] = shadowTriangles / n;
        state.counters["render_cpu_ms"] = renderCpu / n;
        state.counters["lod_bias"] = lodBias / n;
    }
}

/// Arg 0: extra enemies (0: the crowded row alone). Arg 1: rendered offscreen. Arg 2: the tiger
/// as the companion pet, following the hero.
void BM_ArenaFrame(benchmark::State& state) {
    const bool offscreen = state.range(1) != 0;
    if (!StartOrSkip(state, offscreen)) return;
    const bool pet = state.range(2) != 0;
    if (pet) {
        Prefs::SetInt("animals_unlock_tiger", 1);
        DataController::SetCurrentPet("tiger");
    }
    const int extra = static_cast<int>(state.range(0));
    // With extra enemies the level's own row is the first (one enemy), so the count is the crowd.
    const int fighters = EnterMatch(extra > 0 ? 0 : CrowdedRow(), extra > 0 ? extra - 1 : 0);
    TimeFrames(state, offscreen);
    state.counters["enemies"] = fighters;
    state.counters["pet"] = pet && Pet::instance && Pet::instance->isInit;
    StopGame();
}
BENCHMARK(BM_ArenaFrame)
    ->ArgNames({"enemies", "offscreen", "pet"})
    ->Args({0, 0, 0})
    ->Args({10, 0, 0})
    ->Args({50, 0, 0})
    ->Args({50, 0, 1})
    ->Args({200, 0, 0})
    ->Args({0, 1, 0})
    ->Args({50, 1, 0})
    ->Args({50, 1, 1})
    ->Args({200, 1, 0})
    ->Unit(benchmark::kMillisecond);

/// Arg: rendered offscreen. The heaviest row of the new kinds under the shield booster, timed over
/// its first 900 frames from the release (the carriers walk up and blow within them); a first run
/// of the same level has grown the pools and caches.
void BM_VariantArenaFrame(benchmark::State& state) {
    const bool offscreen = state.range(0) != 0;
    if (!StartOrSkip(state, offscreen)) return;
    const int row = VariantRow();
    EnterMatch(row, 0, 900, true);
    const int fighters = EnterMatch(row, 0, 0, true);
    // Gathered round the hero: the carriers walk straight up, the mages cast from close by.
    const std::vector<Ref<Character>>& enemies = GameConfig::Manager->allEnemy;
    for (size_t i = 0; i < enemies.size(); ++i)
        if (Character* e = enemies[i].get()) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(enemies.size());
            e->transform()->SetPosition(MapController::kHeroStart + Vec3(std::cos(a), 0.0f, std::sin(a)) * 4.5f);
        }
    TimeFrames(state, offscreen);
    int blasts = 0;
    for (const Bomb* b : Object::FindObjectsOfType<Bomb>(true)) blasts += b->hasExploded();
    state.counters["level"] = row + 1;
    state.counters["enemies"] = fighters;
    state.counters["blasts"] = blasts;
    StopGame();
}
BENCHMARK(BM_VariantArenaFrame)->ArgName("offscreen")->Arg(0)->Arg(1)->Iterations(900)->Unit(benchmark::kMillisecond);

/// The hero swinging a scythe (its ring zone) every 0.6 s among 50 charging enemies. Arg: rendered
/// offscreen.
void BM_ArenaSwingFrame(benchmark::State& state) {
    const bool offscreen = state.range(0) != 0;
    if (!StartOrSkip(state, offscreen)) return;
    const int fighters = EnterMatch(0, 49);
    using Nimbrel::Application::Manager::WeaponsManager;
    auto* scythe = WeaponsManager::GetWeaponCollection() ? WeaponsManager::GetWeaponCollection()->Find("Scythe") : nullptr;
    if (!scythe) {
        state.SkipWithError("no scythe in the catalogue");
        StopGame();
        return;
    }
    scythe->SetCurrentHit(1 << 30); // never spent while timed
    Nimbrel::Events::OnWeaponSelected(scythe);
    Character* hero = GameConfig::Manager->player();
    int frame = 0, swings = 0;
    const long long before = BenchAllocations();
    for (auto _ : state) {
        if (++frame % 36 == 0 && hero->canMove) {
            hero->OnPointerUp();
            ++swings;
        }
        Application::Step(kFrame);
        if (offscreen) glFinish();
    }
    const long long allocations = BenchAllocations() - before;
    state.counters["enemies"] = fighters;
    state.counters["swings"] = swings;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    StopGame();
}
BENCHMARK(BM_ArenaSwingFrame)->ArgNames({"offscreen"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// Reloading "Gameplay" at the crowded row: build, wake and the first frame.
void BM_GameplayReload(benchmark::State& state) {
    if (!StartGame(false)) {
        state.SkipWithError("no font");
        StopGame();
        return;
    }
    DataController::SetCurrentLevel(CrowdedRow());
    SceneManager::LoadSceneImmediate("Gameplay");
    Application::Step(kFrame);
    for (auto _ : state) {
        SceneManager::LoadSceneImmediate("Gameplay");
        Application::Step(kFrame);
    }
    StopGame();
}
BENCHMARK(BM_GameplayReload)->Unit(benchmark::kMillisecond);

/// From nothing to the first frame with the main menu: application and systems, "Startup" and
/// its services, then "Gameplay" built and stepped once.
void BM_StartupToMenu(benchmark::State& state) {
    for (auto _ : state) {
        if (!StartGame(false)) {
            state.SkipWithError("no font");
            StopGame();
            return;
        }
        SceneManager::LoadSceneImmediate("Startup");
        int frames = 0;
        while (!MenuController::Manager && frames < 600) {
            Application::Step(kFrame);
            ++frames;
        }
        Application::Step(kFrame);
        state.PauseTiming();
        StopGame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToMenu)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
