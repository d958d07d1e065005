#pragma once

namespace engine {

/// Frame clock. All values in seconds. Scaled values follow `timeScale`; unscaled ones do not.
/// During a fixed step `deltaTime()` reads the fixed step, as game code expects there.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    /// Fixed step in scaled seconds; clamped to [0.0001, 1].
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    /// Clamped to [0, 100].
    static void SetTimeScale(float scale);
    /// Scaled seconds since start-up (at the start of this frame).
    static float time();
    static float unscaledTime();
    /// Real wall-clock seconds since start-up (headless: equals unscaledTime).
    static float realtimeSinceStartup();
    static float fixedTime();
    static int frameCount();
    static bool inFixedTimeStep();
    /// Largest scaled delta of one frame (bounds the fixed steps per frame).
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Driven by the frame loop.
    static void BeginFrame(float unscaledDelta, float realNow);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();
};

} // namespace engine
