#pragma once
#include "engine/core/Behaviour.h"

#include <nlohmann/json.hpp>

/// Settings of one slow-motion effect (an asset): seconds of game time and the time scale.
struct SlowProfile {
    std::string name;
    float duration = 0.1f;
    float timeScale = 0.1f;
};
void from_json(const nlohmann::json& j, SlowProfile& p);

/// The one owner of the engine's time scale: hit-stops, slow finishes, freezes under popups.
/// The physics step always follows: 0.02 s times the time scale.
class Slow : public engine::Behaviour {
public:
    static constexpr float DefaultSlowScale = 0.1f;
    static constexpr float kStep = 0.02f;
    static inline engine::Ref<Slow> Manager;

    /// Remaining slow time, seconds of game time.
    float duration = 0.0f;
    /// Time scale while duration > 0.
    float currentScale = DefaultSlowScale;

    void SlowDown(float seconds) { duration = seconds; }
    void SlowDown(float seconds, float timeScale);
    void SlowDown(const SlowProfile& profile) { SlowDown(profile.duration, profile.timeScale); }
    /// Slows for good (1e9 s) at 0.1 at once.
    void SlowDown();
    void ReleasesTime();
    /// Holds everything at time scale 0 until released, which restores the time scale and physics
    /// step of the moment it began exactly (a slow motion or its recovery then goes on).
    void ForcePause(bool active);
    bool isForcePaused() const { return forcePause_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void Apply(float scale);
    bool forcePause_ = false;
    float heldScale_ = 1.0f;
    float heldStep_ = kStep;
};
