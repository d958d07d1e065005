/*
 * Keeps the visible side of one map object in step with its saved progress. Init spawns the model
 * and the timer, then listens to the countdown events; UpdateMapObject swaps the model after a
 * purchase. Both run SpawnModel, PlaceTimer and UpdateMaterial in that order, since the last two
 * work on the model the first one sets. The countdown events are shared by the holders, so each
 * handler first checks that the event is about its own data.
 */
#include "island/MapObjectHolder.h"

#include "island/MapObject.h"
#include "island/MapObjectData.h"
#include "island/WaitTimeUI.h"

#include "foundation/Events.h"
#include "persistence/MaterialsData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

using Nimbrel::Scripts::Application::Data::MaterialsManager;
using Callback = Nimbrel::BusEvent<MapObjectData*>::Callback;

void MapObjectHolder::Init(MapObjectData* d) {
    data = d;
    if (!d) return;
    SpawnModel();
    if (const engine::Prefab* p = engine::Resources::LoadPrefab(WaitTimeUI::kPrefabPath)) {
        engine::GameObject* go = engine::Object::Instantiate(p, gameObject()->transform());
        waitTimeUI = go->GetComponent<WaitTimeUI>();
    }
    PlaceTimer();
    UpdateMaterial();
    // Guards against a second subscription if Init runs again, and tells OnDestroy whether there
    // is anything to unsubscribe.
    if (!listening_) {
        listening_ = true;
        Nimbrel::Events::CountdownChangeValue.Subscribe(Callback::Bind(this, &MapObjectHolder::OnCountdownChangeValue));
        Nimbrel::Events::CountdownComplete.Subscribe(Callback::Bind(this, &MapObjectHolder::OnCountdownComplete));
    }
}

void MapObjectHolder::OnDestroy() {
    if (!listening_) return;
    Nimbrel::Events::CountdownChangeValue.Unsubscribe(Callback::Bind(this, &MapObjectHolder::OnCountdownChangeValue));
    Nimbrel::Events::CountdownComplete.Unsubscribe(Callback::Bind(this, &MapObjectHolder::OnCountdownComplete));
}

void MapObjectHolder::SpawnModel() {
    const ObjectData* level = data->GetCurrentObjectData();
    // Nothing bought yet: no model, and mapObject stays null, which the other methods allow for.
    if (!level) return;
    const engine::Prefab* p = engine::Resources::LoadPrefab(level->mapObject);
    if (!p) {
        engine::Log::Error("island: no model \"{}\" for {}", level->mapObject, data->name);
        return;
    }
    engine::GameObject* go = engine::Object::Instantiate(p, gameObject()->transform());
    MapObject* m = go->GetComponent<MapObject>();
    if (!m) m = go->AddComponent<MapObject>();
    mapObject = m;
    m->Show();
}

void MapObjectHolder::PlaceTimer() {
    if (!waitTimeUI) return;
    engine::Transform* t = waitTimeUI->gameObject()->transform();
    // Without a model the timer keeps the position it had.
    if (mapObject) {
        engine::Vec3 p = mapObject->gameObject()->transform()->position();
        t->SetPosition(engine::Vec3(p.x, kTimerHeight + p.y, p.z));
    }
    bool waiting = data->IsWaiting() && data->GetCurrentObjectData();
    waitTimeUI->gameObject()->SetActive(waiting);
    if (waiting) {
        waitTimeUI->SetTime(data->GetDefaultWaitTime());
        int full = data->GetDefaultWaitTime();
        // The share already built: with 20 s in full and 5 s left, 1 - 5/20 = 0.75. A full time of
        // 0 counts as done and avoids dividing by zero.
        waitTimeUI->SetProgress(full > 0 ? 1.0f - static_cast<float>(data->WaitTime()) / static_cast<float>(full) : 1.0f);
    }
}

void MapObjectHolder::UpdateMapObject() {
    if (!data) return;
    if (mapObject) engine::Object::Destroy(mapObject->gameObject());
    // Cleared before SpawnModel, which may return without setting a new model; the reference would
    // otherwise still name the destroyed one.
    mapObject = nullptr;
    SpawnModel();
    PlaceTimer();
    UpdateMaterial();
}

void MapObjectHolder::UpdateMaterial() {
    if (!data || !mapObject || !data->GetCurrentObjectData()) return;
    if (!data->IsWaiting()) {
        mapObject->RestoreMaterials();
        return;
    }
    // The shared materials are set up on first need. If they are still absent afterwards, the
    // model keeps its own look.
    if (!MaterialsManager::materialsData) MaterialsManager::Initialize();
    if (auto* m = MaterialsManager::materialsData) mapObject->SetMaterials(m->transparentEnv);
}

void MapObjectHolder::OnCountdownChangeValue(MapObjectData* d) {
    if (d != data || !waitTimeUI) return;
    int full = data->GetDefaultWaitTime();
    waitTimeUI->SetProgress(full > 0 ? 1.0f - static_cast<float>(data->WaitTime()) / static_cast<float>(full) : 1.0f);
}

void MapObjectHolder::OnCountdownComplete(MapObjectData* d) {
    if (d != data) return;
    if (waitTimeUI) waitTimeUI->gameObject()->SetActive(false);
    // Reads the saved waiting flag again, so the normal materials return only if that flag is
    // already cleared when this event arrives.
    UpdateMaterial();
}
