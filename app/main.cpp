// nimbrel: init (options, log, saved state, engine systems) / run the frame loop / de-init.
#include "app/AppOptions.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/Prefs.h"

#include <chrono>
#include <filesystem>

using namespace engine;

int main(int argc, char** argv) {
    AppOptions opt;
    int exitCode = 0;
    if (!opt.Parse(argc, argv, exitCode)) return exitCode;

    // ---- init ----
    LogLevel level = LogLevel::Info;
    Log::ParseLevel(opt.logLevel, level);
    std::string prefsPath = opt.prefsPath.empty() ? DataPaths::DefaultPrefsPath() : opt.prefsPath;
    Log::Init(DataPaths::UserDataDir(), level);
    uint64_t seed = opt.seed ? *opt.seed
                             : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);
    Prefs::Open(prefsPath);
    Log::Info("nimbrel starting (seed {}, prefs {})", seed, prefsPath);

    ApplicationDef def;
    def.headless = opt.headless;
    def.maxFrames = opt.frames;
    Application::Init(def);
    PhysicsWorld::Install();
    Application::SetHeartbeat([](int seconds) {
        Log::Debug("t={}s frame={} objects={}", seconds, Time::frameCount(), ObjectRegistry::LiveCount());
    });

    std::string first = opt.scene.empty() ? "Startup" : opt.scene;
    if (!SceneManager::HasScene(first)) SceneManager::RegisterScene(first, [](Scene&) {});
    SceneManager::LoadSceneImmediate(first);

    // ---- run ----
    int frames = Application::Run();
    Log::Info("nimbrel stopping after {} frames", frames);

    // ---- de-init ----
    Application::Shutdown();
    Prefs::Close();
    return 0;
}
