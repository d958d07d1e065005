/*
 * Keeps one shared set of clock values that the frame loop advances and the static getters read.
 * BeginFrame updates the per-frame values, while BeginFixedStep and EndFixedStep bracket a fixed
 * step. Between those two calls deltaTime and time answer from the fixed clock, afterwards from
 * the frame clock again.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
struct Clock {
    float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f, timeScale = 1;
    double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0;
    int frameCount = 0;
    bool inFixed = false;
    float maximumDeltaTime = 1.0f / 3.0f;
    int targetFrameRate = 60;
} c;
} // namespace

float Time::deltaTime() { return c.inFixed ? c.fixedDeltaTime : c.deltaTime; }
float Time::unscaledDeltaTime() { return c.unscaledDeltaTime; }
float Time::fixedDeltaTime() { return c.fixedDeltaTime; }
void Time::SetFixedDeltaTime(float s) { c.fixedDeltaTime = std::clamp(s, 0.0001f, 1.0f); }
float Time::timeScale() { return c.timeScale; }
void Time::SetTimeScale(float s) { c.timeScale = std::clamp(s, 0.0f, 100.0f); }
float Time::time() { return static_cast<float>(c.inFixed ? c.fixedTime : c.time); }
float Time::unscaledTime() { return static_cast<float>(c.unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(c.realtime); }
float Time::fixedTime() { return static_cast<float>(c.fixedTime); }
int Time::frameCount() { return c.frameCount; }
bool Time::inFixedTimeStep() { return c.inFixed; }
float Time::maximumDeltaTime() { return c.maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float s) { c.maximumDeltaTime = std::max(s, 0.001f); }
int Time::targetFrameRate() { return c.targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { c.targetFrameRate = fps; }

void Time::BeginFrame(float unscaledDelta, float realNow) {
    c.unscaledDeltaTime = std::max(0.0f, unscaledDelta);
    // The cap applies before the scale: a 1 s hitch at timeScale 2 gives 1/3 * 2, about 0.67 s,
    // while unscaledDeltaTime keeps the full 1 s.
    c.deltaTime = std::min(c.unscaledDeltaTime, c.maximumDeltaTime) * c.timeScale;
    c.time += c.deltaTime;
    c.unscaledTime += c.unscaledDeltaTime;
    c.realtime = realNow;
    ++c.frameCount;
}

void Time::BeginFixedStep() {
    c.inFixed = true;
    // Advanced before the step's work, so time() inside the first default step reads 0.02, the end
    // of that step.
    c.fixedTime += c.fixedDeltaTime;
}

void Time::EndFixedStep() { c.inFixed = false; }

void Time::Reset() { c = Clock{}; }

} // namespace engine
