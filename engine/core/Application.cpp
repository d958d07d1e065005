/*
 * Drives the frame loop over one shared state: Run picks each frame's delta and real time, and
 * StepAt hands them to Time, then calls systems, behaviours, routines and scene loading in a set
 * order. Systems are borrowed pointers, and a walk over them tolerates additions and removals on
 * the way. Init resets the clock and counters but keeps systems already added, while Shutdown
 * empties the list and drops the callbacks, so these must be set again before another run.
 */
#include "engine/core/Application.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

namespace {
struct State {
    ApplicationDef def;
    std::vector<EngineSystem*> systems;
    int walking = 0;          ///< nesting of walks over `systems`
    bool removedInWalk = false; ///< entries nulled during a walk, swept when it ends
    bool quit = false;
    // Scaled seconds not yet consumed by fixed steps; the remainder carries over to the next
    // frame.
    double accumulator = 0.0;
    std::function<void(int)> heartbeat;
    Application::FrameClock clock;
    int lastSecond = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
} S;

double RealNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - S.start).count();
}
/// Calls `f` on every system by index: a system added during the walk (a service reached for the
/// first time from a component) is called too, one removed is skipped and swept afterwards.
template <typename F> void EachSystem(F&& f) {
    ++S.walking;
    for (size_t i = 0; i < S.systems.size(); ++i)
        if (EngineSystem* s = S.systems[i]) f(s);
    // Walks can nest when a system's hook starts another one. Only the outermost may erase, since
    // erasing shifts the indexes an outer walk still relies on.
    if (--S.walking == 0 && S.removedInWalk) {
        std::erase(S.systems, nullptr);
        S.removedInWalk = false;
    }
}
} // namespace

void NotifySystemsSceneUnloading() {
    EachSystem([](EngineSystem* s) { s->OnSceneUnloading(); });
}
void NotifySystemsSceneLoaded() {
    EachSystem([](EngineSystem* s) { s->OnSceneLoaded(); });
}

void Application::Init(const ApplicationDef& def) {
    S.def = def;
    S.quit = false;
    S.accumulator = 0.0;
    S.lastSecond = 0;
    S.start = std::chrono::steady_clock::now();
    MainThreadDispatcher::BindMainThread();
}

void Application::AddSystem(EngineSystem* system) {
    if (system && std::find(S.systems.begin(), S.systems.end(), system) == S.systems.end())
        S.systems.push_back(system);
}

void Application::RemoveSystem(EngineSystem* system) {
    if (!system) return;
    if (S.walking == 0) {
        std::erase(S.systems, system);
        return;
    }
    // Nulling the entry keeps the other systems at their indexes, so the running walk neither
    // skips nor repeats one.
    std::replace(S.systems.begin(), S.systems.end(), system, static_cast<EngineSystem*>(nullptr));
    S.removedInWalk = true;
}

namespace {
// Headless frames are simulated: real time follows the simulated clock, so replays match.
double FrameRealtime(float unscaledDelta) { return S.def.headless ? Time::unscaledTime() + unscaledDelta : RealNow(); }
} // namespace

void Application::Step(float unscaledDelta) { StepAt(unscaledDelta, FrameRealtime(unscaledDelta)); }

void Application::StepAt(float unscaledDelta, double real) {
    Time::BeginFrame(unscaledDelta, static_cast<float>(real));
    EachSystem([](EngineSystem* s) { s->OnInput(); });
    MainThreadDispatcher::Drain();
    Lifecycle::RunStarts();

    const float fixed = Time::fixedDeltaTime();
    S.accumulator += Time::deltaTime();
    int steps = 0;
    // With a step of 0.02, a frame of 0.05 runs two steps and leaves 0.01 for later. The small
    // tolerance keeps rounding in the running sum from delaying a step that is due.
    while (S.accumulator + 1e-7 >= fixed && steps < S.def.maxFixedStepsPerFrame) {
        S.accumulator -= fixed;
        Time::BeginFixedStep();
        Lifecycle::RunFixedUpdate();
        EachSystem([fixed](EngineSystem* s) { s->OnFixedStep(fixed); });
        RoutineScheduler::TickFixed();
        Time::EndFixedStep();
        // Objects created during this step get their Start before the next step or Update sees
        // them.
        Lifecycle::RunStarts();
        ++steps;
    }
    // Drops the backlog after a long frame, so slow frames do not pile up ever more steps. With a
    // limit of 8 and a step of 0.02, a frame of 0.5 runs 8 steps, and the 0.34 left is cut to
    // 0.02.
    if (steps == S.def.maxFixedStepsPerFrame) S.accumulator = std::min<double>(S.accumulator, fixed);

    Lifecycle::RunStarts();
    Lifecycle::RunUpdate();
    Lifecycle::RunInvokes();
    RoutineScheduler::Tick();
    EachSystem([](EngineSystem* s) { s->OnAfterRoutines(); });
    Lifecycle::RunLateUpdate();
    EachSystem([](EngineSystem* s) { s->OnRender(); });
    RoutineScheduler::TickEndOfFrame();
    Lifecycle::EndOfFrame();
    SceneManager::ProcessPendingLoad();
    EachSystem([](EngineSystem* s) { s->OnEndOfFrame(); });

    int second = static_cast<int>(Time::unscaledTime());
    // A frame that crosses several seconds reports once: going from 1.9 to 4.1 calls the heartbeat
    // with 4 only.
    if (second > S.lastSecond) {
        S.lastSecond = second;
        if (S.heartbeat) S.heartbeat(second);
    }
}

int Application::Run() {
    int frames = 0;
    auto last = std::chrono::steady_clock::now();
    // Quit is tested between frames, so the frame that calls it still finishes. A maxFrames of 0
    // runs nothing.
    while (!S.quit && (S.def.maxFrames < 0 || frames < S.def.maxFrames)) {
        float dt = S.def.fixedFrameDelta;
        if (!S.def.headless) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
            // The first measured gap covers only the time since Run was entered, close to zero, so
            // the nominal delta replaces it.
            if (frames == 0) dt = S.def.fixedFrameDelta;
        }
        double real = FrameRealtime(dt);
        if (S.clock) S.clock(dt, real);
        StepAt(dt, real);
        ++frames;
        if (!S.def.headless && Time::targetFrameRate() > 0) {
            // Without vsync, do not spin faster than the target rate.
            auto budget = std::chrono::duration<double>(1.0 / Time::targetFrameRate());
            // `last` is the start of this frame, so its work counts against the budget: at a
            // target of 50, a frame that took 5 ms sleeps about 15 ms. The sleep then shows up in
            // the next frame's delta.
            auto spent = std::chrono::steady_clock::now() - last;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    return frames;
}

void Application::Quit() { S.quit = true; }
bool Application::isQuitting() { return S.quit; }
bool Application::isHeadless() { return S.def.headless; }
bool Application::isDeterministic() { return S.def.headless || S.def.deterministic; }
void Application::SetFrameClock(FrameClock clock) { S.clock = std::move(clock); }
const ApplicationDef& Application::def() { return S.def; }
void Application::SetHeartbeat(std::function<void(int)> fn) { S.heartbeat = std::move(fn); }
void Application::SendFocus(bool focused) { Lifecycle::BroadcastFocus(focused); }
void Application::SendPause(bool paused) { Lifecycle::BroadcastPause(paused); }

void Application::Shutdown() {
    // Goes first, while the behaviours that receive the quit call still exist. Systems shut down
    // after the scenes, so they can still serve objects being destroyed.
    Lifecycle::BroadcastQuit();
    SceneManager::Shutdown();
    RoutineScheduler::Clear();
    Lifecycle::Reset();
    // A copy: a system may remove itself while it shuts down.
    std::vector<EngineSystem*> systems = S.systems;
    for (EngineSystem* s : systems)
        if (s) s->OnShutdown();
    S.systems.clear();
    S.removedInWalk = false;
    S.heartbeat = nullptr;
    S.clock = nullptr;
    S.quit = false;
    S.accumulator = 0.0;
    Time::Reset();
}

} // namespace engine
