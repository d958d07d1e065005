// nimbrel: init (options, log, saved state, engine systems) / run the frame loop / de-init.
#include "app/AppOptions.h"
#include "app/CrashReport.h"
#include "app/ReplaySession.h"
#include "app/StopSignals.h"

#include "content/game/AutoPlayer.h"
#include "content/game/GameScenes.h"
#include "content/models/DemoScene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/kit/StatsOverlay.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/BrowserLoop.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Window.h"
#include "engine/render/IconCache.h"
#include "engine/ui/UiDemoScene.h"
#include "engine/ui/UiSystem.h"
#include "persistence/SavedKeys.h"
#include "engine/render/RenderSystem.h"
#include "services/AdOverlay.h"
#include "services/ServiceClock.h"
#include "ui/SaveNotice.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace engine;

int main(int argc, char** argv) {
    AppOptions opt;
    int exitCode = 0;
    if (!opt.Parse(argc, argv, exitCode)) return exitCode;
    if (const int rc = ReplaySession::Load(opt); rc >= 0) return rc;

    // ---- init ----
    // Offscreen runs have no display and usually no speakers either.
    if (opt.offscreen) setenv("SDL_AUDIODRIVER", "dummy", 0);
    LogLevel level = LogLevel::Info;
    Log::ParseLevel(opt.logLevel, level);
    std::string prefsPath = opt.prefsPath.empty() ? DataPaths::DefaultPrefsPath() : opt.prefsPath;
    Log::Init(DataPaths::UserDataDir(), level);
    uint64_t seed = opt.seed ? *opt.seed
                             : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);
    CrashReport::Install(DataPaths::UserDataDir(), seed);

    ApplicationDef def;
    def.headless = opt.headless;
    def.maxFrames = opt.frames;
    def.deterministic = !opt.record.empty() || !opt.replay.empty();
    Application::Init(def);
    StopSignals::Install();
    if (!opt.headless) {
        WindowDef wd;
        wd.width = opt.width;
        wd.height = opt.height;
        wd.offscreen = opt.offscreen;
        if (!opt.offscreen) wd.placementFile = DataPaths::UserDataDir() + "/window.json";
        wd.rememberSize = !opt.sizeGiven;
        if (!Window::Create(wd)) {
            Log::Error("no window could be opened; run with --headless to play without one");
            return 1;
        }
    }
    Input::Install();
    // The first frame does not wait for the sound device; the synthesis starts once it is open.
    AudioMixer::Install(opt.headless, true);
    if (!UiSystem::Install()) { // the font search logged what it tried
        Window::Destroy();
        return 1;
    }
    UiDemoScene::Register();
    content::RegisterGameScenes();
    // Advertisements are drawn by the game in a window; headless runs and the bot's runs close
    // them by themselves.
    Nimbrel::Services::OverlayAdPresenter adOverlay;
    const bool overlayAds = ReplaySession::OverlayAds(Window::Get() && opt.autoplayLevels == 0);
    if (overlayAds) Nimbrel::Services::AdPresenter::Set(&adOverlay);
    // Built headless too, so a windowed recording and its headless replay hold the same objects.
    SaveNotice::Create();
    PhysicsWorld::Install();
    RenderSystem::Startup();
    // A player's window draws the menu's first frame without waiting for the pictures of screens it
    // does not show yet; runs that are compared frame for frame draw each when asked.
    IconCache::SetDeferred(Window::Get() && !opt.offscreen && !def.deterministic && opt.screenshot.empty());
    // Only when asked for: its objects would make a recorded windowed run differ from its headless replay.
    if (opt.stats) StatsOverlay::Install(true);
    content::DemoScene::Register();
    Application::SetHeartbeat([](int seconds) {
        Log::Debug("t={}s frame={} objects={}", seconds, Time::frameCount(), ObjectRegistry::LiveCount());
    });

    int rc = 0;
    std::string first = opt.scene.empty() ? "Startup" : opt.scene;
    if (!SceneManager::HasScene(first)) {
        std::string known;
        for (const std::string& n : SceneManager::SceneNames()) known += (known.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "nimbrel: --scene: no scene named \"%s\" (scenes: %s)\n", first.c_str(), known.c_str());
        rc = 2;
    } else {
        // The store opens once the command line and the scene are known good; a recording then
        // snapshots it, a replay puts its recorded state in.
        Prefs::SetRangeCheck(SavedKeys::Range);
        Prefs::Open(prefsPath);
        Log::Info("nimbrel starting (seed {}, prefs {})", seed, prefsPath);
        rc = ReplaySession::Begin(opt, overlayAds) ? 0 : 2; // a recording that cannot start says why
        if (rc == 0) SceneManager::LoadSceneImmediate(first);
    }

    content::AutoPlayer* bot = nullptr;
    if (rc == 0 && opt.autoplayLevels > 0) {
        content::AutoPlayDef ad;
        ad.levels = opt.autoplayLevels;
        bot = content::AutoPlayer::Start(ad);
    }

    // ---- run ----
    auto failed = [&rc](const char* what) {
        std::printf("{\"error\":\"exception: %s\"}\n", what);
        Log::Error("nimbrel: uncaught exception: {}", what);
        CrashReport::WriteForException(what);
        rc = 1;
    };
    // What follows the loop: the run's outcome, then de-init. Returns the exit code.
    auto finish = [&](int frames) {
        Log::Info("nimbrel stopping after {} frames", frames);
        rc = ReplaySession::End(rc, frames);
        if (rc == 0 && !opt.screenshot.empty() &&
            !(Window::Get() && Window::Get()->SaveScreenshot(opt.screenshot)))
            rc = 1;
        // Whatever ended the run (the quit dialog, a signal), the player sees the window go first.
        if (Window* w = Window::Get()) w->Hide();
        if (const int sig = StopSignals::received()) {
            if (bot) bot->Interrupt(StopSignals::Name(sig));
            rc = StopSignals::ExitCode(sig);
        }
        if (bot) {
            if (rc == 0 && !bot->finished()) {
                std::printf("{\"error\":\"the run ended after %d frames with %zu of %d levels played\"}\n",
                            frames, bot->levels().size(), opt.autoplayLevels);
                rc = 1;
            }
            if (rc == 0) rc = bot->exitCode();
            content::AutoPlayer::Stop();
        }

        // ---- de-init ----
        // Each step's time at debug level, the whole at info: a close is to feel instant.
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        Clock::time_point last = start;
        auto step = [&last](const char* what) {
            const Clock::time_point now = Clock::now();
            Log::Debug("shutdown: {} {:.1f} ms", what, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        };
        Nimbrel::Services::ServiceClock::Get().StopPosting();
        step("services");
        Application::Shutdown();
        step("objects");
        Nimbrel::Services::AdPresenter::Set(nullptr);
        UiSystem::Uninstall();
        step("ui");
        AudioMixer::Uninstall(true);
        step("audio");
        RenderSystem::Shutdown();
        Window::Destroy();
        step("render and window");
        CrashReport::Uninstall();
        Prefs::Close();
        step("saved state");
        Log::Info("nimbrel shut down in {:.1f} ms",
                  std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        return rc;
    };
#ifdef __EMSCRIPTEN__
    // The browser calls the frames; this never returns and main's locals stay alive for the loop.
    if (rc == 0)
        BrowserLoop::Run([&](int frames, const char* error) {
            if (error) failed(error);
            std::exit(finish(frames));
        });
    return finish(0);
#else
    int frames = 0;
    if (rc == 0) {
        try {
            frames = Application::Run();
        } catch (const std::exception& e) {
            failed(e.what());
        }
    }
    return finish(frames);
#endif
}
