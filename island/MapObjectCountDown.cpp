/*
 * Runs the build timer for a map object level and writes its progress into the data. Awake
 * prepares the countdown and its listeners, Init loads the saved wait and starts it, and
 * completed_ shuts out both callbacks once the build is done.
 */
#include "island/MapObjectCountDown.h"

#include "island/FoodManager.h"
#include "island/MapObjectData.h"

#include "foundation/Events.h"

#include "engine/core/GameObject.h"
#include "engine/kit/Countdown.h"

void MapObjectCountDown::Awake() {
    // An object with a parent is left to its parent's lifetime.
    if (!gameObject()->transform()->parent()) engine::Object::DontDestroyOnLoad(gameObject());
    if (!mmCountdown) {
        auto* c = gameObject()->GetComponent<engine::Countdown>();
        if (!c) c = gameObject()->AddComponent<engine::Countdown>();
        // The wait is known only in Init, which starts the countdown itself.
        c->startOnStart = false;
        c->refreshInterval = 1.0f;
        mmCountdown = c;
    }
    mmCountdown->onRefresh.AddListener([this] { OnCountDownChangeValue(); });
    mmCountdown->onComplete.AddListener([this] { OnCountdownComplete(); });
}

void MapObjectCountDown::Init(MapObjectData* d) {
    data = d;
    if (!mmCountdown || !d) return;
    mmCountdown->CountdownFrom = static_cast<float>(d->WaitTime());
    mmCountdown->CountdownTo = 0.0f;
    mmCountdown->CurrentTime = mmCountdown->CountdownFrom;
    mmCountdown->StartCountdown();
}

void MapObjectCountDown::StopCountdown() {
    if (mmCountdown) mmCountdown->StopCountdown();
}

void MapObjectCountDown::OnCountDownChangeValue() {
    if (!data || completed_ || !mmCountdown) return;
    // 41.3 s left is saved as 42, and a value just above 0 as 1.
    data->SetWaitTime(static_cast<int>(mmCountdown->CurrentTime) + 1);
    Nimbrel::Events::OnCountdownChangeValue(data);
}

void MapObjectCountDown::OnCountdownComplete() {
    if (!data || completed_) return;
    // Set before anything else, so a callback raised by the steps below returns at once. Waiting
    // ends before the event, so listeners see a finished build, and after the event only the local
    // pointer is used.
    completed_ = true;
    // The event's listeners retire (destroy) this countdown: keep the data in hand first.
    MapObjectData* d = data;
    StopCountdown();
    d->SetIsWaiting(false);
    Nimbrel::Events::OnCountdownComplete(d);
    FoodManager::OnMapObjectUnlock(*d);
}
