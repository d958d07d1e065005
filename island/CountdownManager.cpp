/*
 * Keeps one child object with a timer for each waiting build and retires it when the build ends.
 * Init subscribes to CountdownComplete and restarts timers for the objects still waiting; the
 * event then leads to OnCountdownComplete, which drops the entry and destroys its object.
 * ForceCompleteCountdown ends a build early along the same route, or through FinishWithoutTimer
 * when no timer runs. Separately, it records in Prefs which buildings have already been announced
 * as unlockable.
 */
#include "island/CountdownManager.h"

#include "island/FoodManager.h"
#include "island/MapObjectCountDown.h"
#include "island/MapObjectData.h"

#include "foundation/Events.h"
#include "persistence/DataController.h"

#include "engine/core/GameObject.h"
#include "engine/kit/Countdown.h"
#include "engine/platform/Prefs.h"

#include <algorithm>

using engine::Prefs;

void CountdownManager::Awake() {
    if (instance && instance.get() != this) {
        engine::Object::Destroy(gameObject());
        // A duplicate leaves before Init(), so it never subscribes or starts timers; OnDestroy()
        // skips it for the same reason.
        return;
    }
    instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    Init();
}

void CountdownManager::OnDestroy() {
    if (instance.get() != this) return;
    Nimbrel::Events::CountdownComplete.Unsubscribe(
        Nimbrel::BusEvent<MapObjectData*>::Callback::Bind(this, &CountdownManager::OnCountdownComplete));
    instance = nullptr;
}

void CountdownManager::Init() {
    mapObjectDatas = MapObjectData::LoadAll();
    countDowns.clear();
    // Subscribed before the timers are created, so no completion can be raised unheard.
    Nimbrel::Events::CountdownComplete.Subscribe(
        Nimbrel::BusEvent<MapObjectData*>::Callback::Bind(this, &CountdownManager::OnCountdownComplete));
    for (MapObjectData* d : mapObjectDatas)
        if (d->IsWaiting()) CreateCountdown(d);
}

// Completed countdowns are passed over, so one that has ended but is still listed does not block a
// new timer for the same object.
MapObjectCountDown* CountdownManager::Find(const MapObjectData* data) const {
    for (const auto& c : countDowns)
        if (c && c->data == data && !c->completed()) return c.get();
    return nullptr;
}

void CountdownManager::CreateCountdown(MapObjectData* data) {
    if (!data || Find(data)) return;
    auto* go = engine::GameObject::Create("Countdown " + data->name, gameObject()->transform());
    go->AddComponent<engine::Countdown>();
    auto* c = go->AddComponent<MapObjectCountDown>();
    c->Init(data);
    countDowns.emplace_back(c);
}

// Harmless to call twice for the same build: once the entry is gone, the loop finds nothing. The
// raw pointer is taken before the erase because the list entry is no longer there when the object
// is destroyed.
void CountdownManager::OnCountdownComplete(MapObjectData* data) {
    for (size_t i = 0; i < countDowns.size(); ++i) {
        MapObjectCountDown* c = countDowns[i].get();
        if (!c || c->data != data) continue;
        countDowns.erase(countDowns.begin() + static_cast<long>(i));
        engine::Object::Destroy(c->gameObject());
        return;
    }
}

void CountdownManager::ForceCompleteCountdown(MapObjectData* data) {
    if (!data) return;
    if (MapObjectCountDown* c = Find(data)) {
        // Its completion raises CountdownComplete, which retires it here: destroyed once.
        c->OnCountdownComplete();
        OnCountdownComplete(data);
    } else {
        FinishWithoutTimer(data);
    }
    data->SetIsWaiting(false);
}

void CountdownManager::FinishWithoutTimer(MapObjectData* data) {
    // No timer (it never started this run): finish it like a normal end all the same.
    if (!data || !data->IsWaiting()) return;
    // Cleared before the event goes out, so listeners already see the build as finished and a
    // repeated call stops at the check above.
    data->SetIsWaiting(false);
    Nimbrel::Events::OnCountdownComplete(data);
    FoodManager::OnMapObjectUnlock(*data);
}

int CountdownManager::GetUnlockedAnimalQty() { return DataController::LoadTotalAnimal().Length(); }

bool CountdownManager::HasNewBuildingCanUnlock() { return Prefs::GetInt(kHasNewKey, 0) == 1; }

void CountdownManager::SetHasNewBuildingCanUnlock(bool v) { Prefs::SetInt(kHasNewKey, v ? 1 : 0); }

// Names are stored joined by '/', so an object's name must not contain one. A saved "Barn/Pond/"
// splits into "Barn", "Pond" and an empty tail, which is dropped when the list is written back.
void CountdownManager::CheckHasNewBuildingCanUnlock() {
    std::vector<std::string> known;
    std::string saved = Prefs::GetString(kCanUnlockKey, "");
    size_t start = 0;
    // Runs one step past the end so that the last name is taken even without a closing '/'.
    for (size_t i = 0; i <= saved.size(); ++i)
        if (i == saved.size() || saved[i] == '/') {
            known.push_back(saved.substr(start, i - start));
            start = i + 1;
        }
    int owned = GetUnlockedAnimalQty();
    bool added = false;
    for (const MapObjectData* d : mapObjectDatas) {
        if (d->petRequire > owned) continue;
        if (std::find(known.begin(), known.end(), d->name) != known.end()) continue;
        known.push_back(d->name);
        added = true;
    }
    // Only ever raises the flag; a check that finds nothing new leaves an earlier announcement
    // standing.
    if (added) SetHasNewBuildingCanUnlock(true);
    std::string out;
    for (const std::string& k : known)
        if (!k.empty()) out += k + "/";
    Prefs::SetString(kCanUnlockKey, out);
    Prefs::Save();
}
