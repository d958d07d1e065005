// The browser build only.
#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserLoop.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

// EM_ASM bodies are JavaScript: their $0, $1 are arguments, not C++ identifiers.
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include <chrono>
#include <exception>
#include <string>

namespace engine {

namespace {
struct State {
    std::function<void(int, const char*)> onEnd;
    int frames = 0;
    std::chrono::steady_clock::time_point last;
    std::string lastScene;
    uint64_t syncedCommits = 0;
} S;

/// Headless frames per callback: as many as fit in this budget, so the page stays responsive.
constexpr double kHeadlessBudgetSeconds = 0.012;

/// What the page says of its storage (Module.storageState, app/web/pre.js): 0 keeps the saved
/// state, 1 has none for this page, 2 refused the last copy. The saved state then lives on in
/// memory and the player is told (Prefs::problem, the save notice).
void CheckStorage() {
    switch (EM_ASM_INT({ return Module['storageState'] | 0; })) {
    case 1: Prefs::SetStorageProblem("this browser keeps no storage for the page"); break;
    case 2: Prefs::SetStorageProblem("the browser refused to store it"); break;
    default: Prefs::SetStorageProblem({}); break;
    }
}

bool Done() {
    const ApplicationDef& def = Application::def();
    return Application::isQuitting() || (def.maxFrames >= 0 && S.frames >= def.maxFrames);
}

void Finish(const char* error) {
    emscripten_cancel_main_loop();
    auto onEnd = std::move(S.onEnd);
    S.onEnd = nullptr;
    if (onEnd) onEnd(S.frames, error);
}

void Frame() {
    try {
        const ApplicationDef& def = Application::def();
        const std::string scene = SceneManager::GetActiveScene().name(); // the scene this frame draws
        CheckStorage();
        if (def.headless) {
            auto start = std::chrono::steady_clock::now();
            do {
                Application::Step(def.fixedFrameDelta);
                ++S.frames;
            } while (!Done() && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
                                    kHeadlessBudgetSeconds);
        } else {
            auto now = std::chrono::steady_clock::now();
            float dt = S.frames == 0 ? def.fixedFrameDelta : std::chrono::duration<float>(now - S.last).count();
            S.last = now;
            Application::Step(dt);
            ++S.frames;
        }
        // Saved state lives in memory (the page's file system); the browser's storage gets a copy
        // after every frame that committed something (the page queues overlapping copies).
        if (Prefs::commitCount() != S.syncedCommits) {
            S.syncedCommits = Prefs::commitCount();
            EM_ASM({ if (Module['syncStorage']) Module['syncStorage'](); });
        }
        if (scene != S.lastScene) {
            S.lastScene = scene;
            EM_ASM({ if (Module['onScene']) Module['onScene'](UTF8ToString($0), $1); }, scene.c_str(), S.frames);
        }
        // The frame is still in the canvas here (tests read it back).
        EM_ASM({ if (Module['onFrame']) Module['onFrame']($0); }, S.frames);
    } catch (const std::exception& e) {
        Finish(e.what());
        return;
    }
    if (Done()) Finish(nullptr);
}
} // namespace

void BrowserLoop::Run(std::function<void(int frames, const char* error)> onEnd) {
    S.onEnd = std::move(onEnd);
    S.frames = 0;
    S.last = std::chrono::steady_clock::now();
    S.syncedCommits = Prefs::commitCount();
    CheckStorage();
    emscripten_set_main_loop(Frame, 0, 0);
    // Headless runs go as fast as the page allows; a page asking for a timer loop (tests: a headless
    // browser runs few animation frames) gets one every 16 ms.
    if (Application::def().headless) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    else if (EM_ASM_INT({ return Module['timerLoop'] ? 1 : 0; })) emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 16);
    emscripten_unwind_to_js_event_loop(); // leaves the caller's stack in place for the loop
}

} // namespace engine
#endif
