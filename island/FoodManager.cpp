/*
 * Stores hunger and its maximum in Prefs and lowers hunger on a repeating timer. The timer waits
 * for the first feeding, which CountDown records, and Start resumes it in later runs. Finished
 * builds raise both values.
 */
#include "island/FoodManager.h"

#include "island/MapObjectData.h"

#include "foundation/Events.h"

#include "engine/core/GameObject.h"
#include "engine/kit/Countdown.h"
#include "engine/platform/Prefs.h"

#include <algorithm>
#include <limits>

using engine::Prefs;

float FoodManager::HungerPoint() { return Prefs::GetFloat("HungerPoint", 10.0f); }

// The limit is the maximum at the time of the call, so any raise of the maximum must come first.
// The event goes out even if the clamped value is unchanged.
void FoodManager::SetHungerPoint(float value) {
    Prefs::SetFloat("HungerPoint", std::clamp(value, 0.0f, MaxHungerPoint()));
    Nimbrel::Events::OnHungerPointChanged();
}

float FoodManager::MaxHungerPoint() { return Prefs::GetFloat("MaxHungerPoint", 20.0f); }

void FoodManager::SetMaxHungerPoint(float value) { Prefs::SetFloat("MaxHungerPoint", value); }

bool FoodManager::FirstTimeFeed() { return Prefs::GetInt("FirstTimeFeed", 0) == 1; }

void FoodManager::Awake() {
    if (instance && instance.get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    if (!countdown) {
        // An endless countdown whose refreshes are the decay ticks.
        auto* c = gameObject()->AddComponent<engine::Countdown>();
        // So large a start value that the countdown does not end in practice; only its refreshes
        // matter.
        c->CountdownFrom = std::numeric_limits<float>::max();
        c->CountdownTo = 0.0f;
        c->refreshInterval = kTickSeconds;
        c->startOnStart = false;
        c->onRefresh.AddListener([this] { OnFloor(); });
        countdown = c;
    }
}

void FoodManager::Start() {
    if (FirstTimeFeed() && countdown) countdown->StartCountdown();
}

void FoodManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void FoodManager::CountDown() {
    if (FirstTimeFeed()) return;
    Prefs::SetInt("FirstTimeFeed", 1);
    if (countdown) countdown->StartCountdown();
}

void FoodManager::OnFloor() {
    float h = HungerPoint();
    // At zero nothing is written, so an empty bar stops raising change events.
    if (h != 0.0f) SetHungerPoint(std::max(h - decreasePoint, 0.0f));
}

void FoodManager::OnMapObjectUnlock(const MapObjectData& data) {
    const ObjectData* level = data.GetCurrentObjectData();
    if (!level) return;
    // Maximum first: at 20 of 20, a bonus of 5 gives 25 of 25, while the other order would clamp
    // hunger at 20.
    SetMaxHungerPoint(MaxHungerPoint() + static_cast<float>(level->additionHungerPoint));
    SetHungerPoint(HungerPoint() + static_cast<float>(level->additionHungerPoint));
}
