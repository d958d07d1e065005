/*
 * Steps CurrentTime towards CountdownTo each frame while counting, stops exactly on it, then
 * raises the refresh event and, last, the completion event.
 */
#include "engine/kit/Countdown.h"

#include "engine/core/Time.h"

namespace engine {

void Countdown::Start() {
    CurrentTime = CountdownFrom;
    if (startOnStart) counting_ = true;
}

void Countdown::Update() {
    if (!counting_) return;
    float step = Time::deltaTime() * countdownSpeed;
    bool down = CountdownTo <= CountdownFrom;
    CurrentTime += down ? -step : step;
    bool done = down ? CurrentTime <= CountdownTo : CurrentTime >= CountdownTo;
    if (done) CurrentTime = CountdownTo;
    sinceRefresh_ += Time::deltaTime();
    // Arrival forces a refresh, so listeners get the final value before onComplete.
    if (sinceRefresh_ >= refreshInterval || done) {
        sinceRefresh_ = 0.0f;
        onRefresh.Invoke();
    }
    if (done) {
        // Cleared before the event, so a handler that calls StartCountdown is not undone.
        counting_ = false;
        onComplete.Invoke();
    }
}

} // namespace engine
