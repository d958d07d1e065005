/*
 * Drives the engine's time scale through slow motion and recovery. The timed SlowDown calls only
 * set a remaining time and a scale; Update applies them frame by frame until the time runs out,
 * then eases back to full speed. ForcePause overrides both by making Update return early.
 */
#include "battle/match/Slow.h"

#include "engine/core/JsonRead.h"
#include "engine/core/Time.h"

#include <algorithm>

using engine::Time;

void from_json(const nlohmann::json& j, SlowProfile& p) {
    p.duration = engine::JsonRead::Float(j, "duration", 0.0, 60.0, 0.1f);
    p.timeScale = engine::JsonRead::Float(j, "timeScale", 0.0, 1.0, 0.1f);
}

void Slow::Apply(float scale) {
    Time::SetTimeScale(scale);
    Time::SetFixedDeltaTime(scale * kStep);
}

void Slow::Awake() {
    Manager = this;
    currentScale = DefaultSlowScale;
}

void Slow::OnDestroy() {
    // The next scene starts at full speed even if this one ended frozen.
    if (Manager.get() == this) Apply(1.0f);
}

void Slow::SlowDown(float seconds, float timeScale) {
    duration = seconds;
    currentScale = timeScale;
}

void Slow::SlowDown() {
    duration = 1e9f;
    Apply(DefaultSlowScale);
}

void Slow::ReleasesTime() {
    duration = 0.0f;
    Time::SetFixedDeltaTime(Time::timeScale() * kStep);
    Time::SetTimeScale(1.0f);
}

void Slow::ForcePause(bool active) {
    // A repeated pause would otherwise save the frozen scale 0 as the one to restore.
    if (active == forcePause_) return;
    forcePause_ = active;
    if (active) {
        // Held as they are, mid-slow or mid-recovery, and given back unchanged.
        heldScale_ = Time::timeScale();
        heldStep_ = Time::fixedDeltaTime();
        Apply(0.0f);
    } else {
        Time::SetTimeScale(heldScale_);
        Time::SetFixedDeltaTime(heldStep_);
    }
}

void Slow::Update() {
    if (forcePause_) return;
    if (duration > 0.0f) {
        // Counts scaled time: 0.1 s at scale 0.1 lasts about one real second.
        duration -= Time::deltaTime();
        Apply(currentScale);
        return;
    }
    Time::SetFixedDeltaTime(Time::timeScale() * kStep);
    currentScale = DefaultSlowScale;
    // Recovery from 0.1 takes about nine frames, whatever their length.
    Time::SetTimeScale(std::min(1.0f, Time::timeScale() + 0.1f));
}
