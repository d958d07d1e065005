#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {

/// Counts CurrentTime from CountdownFrom towards CountdownTo in scaled time × countdownSpeed
/// (up or down, whichever way To lies), raising a refresh every refreshInterval seconds of game time
/// while counting and a completion when To is reached. It starts counting when it starts, unless
/// startOnStart is off.
class Countdown : public Behaviour {
public:
    float CountdownFrom = 10.0f;
    float CountdownTo = 0.0f;
    float CurrentTime = 0.0f;
    float countdownSpeed = 1.0f;
    /// Seconds of game time between refresh notifications; 0 refreshes every frame.
    float refreshInterval = 1.0f;
    bool startOnStart = true;

    Event<> onRefresh;
    Event<> onComplete;

    void StartCountdown() { counting_ = true; }
    void StopCountdown() { counting_ = false; }
    bool isCounting() const { return counting_; }
    /// Back to CountdownFrom (counting state unchanged).
    void ResetCountdown() { CurrentTime = CountdownFrom; }

protected:
    void Start() override;
    void Update() override;

private:
    bool counting_ = false;
    float sinceRefresh_ = 0.0f;
};

} // namespace engine
