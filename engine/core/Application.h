#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// A piece of the engine that takes part in the frame (input, physics, tweens, render, audio).
/// Systems run in the order they were added within each phase.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Before anything else in the frame (event pumping).
    virtual void OnInput() {}
    /// One fixed step of `dt` scaled seconds, after FixedUpdate (physics step and contact calls).
    virtual void OnFixedStep(float /*dt*/) {}
    /// After Update and the routine pass (tweens).
    virtual void OnAfterRoutines() {}
    /// After LateUpdate.
    virtual void OnRender() {}
    /// Last thing of the frame, after destroys and scene loads.
    virtual void OnEndOfFrame() {}
    /// Before a scene's objects are destroyed and after the new one is built.
    virtual void OnSceneUnloading() {}
    virtual void OnSceneLoaded() {}
    /// From Application::Shutdown, before the system list is cleared: drop per-run state.
    virtual void OnShutdown() {}
};

struct ApplicationDef {
    /// No window: every frame lasts `fixedFrameDelta` and runs as fast as the machine allows.
    bool headless = true;
    float fixedFrameDelta = 1.0f / 60.0f;
    /// Frames to run; negative runs until Quit().
    int maxFrames = -1;
    /// Largest number of fixed steps in one frame.
    int maxFixedStepsPerFrame = 8;
    /// A windowed run that must replay (recorded or replayed): services answer after a counted
    /// number of frames and take no real loading time, as they do headless.
    bool deterministic = false;
};

/// The frame loop: input -> fixed steps (FixedUpdate, physics, contacts) -> Update -> routines ->
/// tweens -> LateUpdate -> render -> end of frame (end-of-frame routines, destroys, scene load).
class Application {
public:
    static void Init(const ApplicationDef& def);
    /// Adds a system (not owned; it must outlive the loop).
    static void AddSystem(EngineSystem* system);
    static void RemoveSystem(EngineSystem* system);
    /// Runs frames until Quit() or maxFrames. Returns the number of frames run.
    static int Run();
    /// Runs one frame of `unscaledDelta` seconds.
    static void Step(float unscaledDelta);
    /// Runs one frame with its real time given (seconds since Init).
    static void StepAt(float unscaledDelta, double realtime);
    static void Quit();
    static bool isQuitting();
    static bool isHeadless();
    /// Headless, or a windowed run that must replay (ApplicationDef::deterministic).
    static bool isDeterministic();
    /// Overrides each frame's clock in Run (replays): receives the measured unscaled delta and real
    /// time of the frame about to run and may replace them. Empty restores the measured clock.
    using FrameClock = std::function<void(float& unscaledDelta, double& realtime)>;
    static void SetFrameClock(FrameClock clock);
    static const ApplicationDef& def();
    /// Called once a simulated second (the debug heartbeat line).
    static void SetHeartbeat(std::function<void(int seconds)> fn);
    /// Window focus and pause, delivered to every active behaviour.
    static void SendFocus(bool focused);
    static void SendPause(bool paused);
    /// Destroys every scene and system hook (tests and shutdown).
    static void Shutdown();
};

} // namespace engine
