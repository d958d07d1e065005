// nimbrel: init (options, log, saved state, engine systems) / run the frame loop / de-init.
#include "app/AppOptions.h"

#include "content/models/DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"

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
    if (!opt.headless) {
        WindowDef wd;
        wd.width = opt.width;
        wd.height = opt.height;
        wd.offscreen = opt.offscreen;
        if (!Window::Create(wd)) {
            Log::Error("no window could be opened; run with --headless to play without one");
            Prefs::Close();
            return 1;
        }
    }
    RenderSystem::Startup();
    content::DemoScene::Register();
    Application::SetHeartbeat([](int seconds) {
        Log::Debug("t={}s frame={} objects={}", seconds, Time::frameCount(), ObjectRegistry::LiveCount());
    });

    // Until the game's scenes exist, a window with no --scene shows the model showcase.
    std::string first = !opt.scene.empty() ? opt.scene : Window::Get() ? "Demo" : "Startup";
    if (!SceneManager::HasScene(first)) SceneManager::RegisterScene(first, [](Scene&) {});
    SceneManager::LoadSceneImmediate(first);

    // ---- run ----
    int frames = Application::Run();
    Log::Info("nimbrel stopping after {} frames", frames);
    int rc = 0;
    if (!opt.screenshot.empty() && !(Window::Get() && Window::Get()->SaveScreenshot(opt.screenshot))) rc = 1;

    // ---- de-init ----
    Application::Shutdown();
    RenderSystem::Shutdown();
    Window::Destroy();
    Prefs::Close();
    return rc;
}
