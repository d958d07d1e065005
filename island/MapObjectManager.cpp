/*
 * Creates a holder for each loaded map object and passes purchases on to the right one, found by
 * comparing data pointers. Init must run before OnMapObjectUnlock can have an effect, because an
 * unknown object is ignored.
 */
#include "island/MapObjectManager.h"

#include "island/MapObjectData.h"
#include "island/MapObjectHolder.h"

#include "engine/core/GameObject.h"

void MapObjectManager::Awake() { instance = this; }

void MapObjectManager::Init() {
    mapObjectDatas = MapObjectData::LoadAll();
    // Drops only the references; the holders' game objects are not destroyed here.
    mapObjectHolders.clear();
    for (MapObjectData* d : mapObjectDatas) {
        engine::GameObject* go = engine::GameObject::Create(d->name, gameObject()->transform());
        go->transform()->SetPosition(engine::Vec3(0.0f));
        auto* h = go->AddComponent<MapObjectHolder>();
        h->Init(d);
        mapObjectHolders.emplace_back(h);
    }
}

MapObjectHolder* MapObjectManager::Holder(const MapObjectData* data) const {
    for (const auto& h : mapObjectHolders)
        if (h && h->data == data) return h.get();
    return nullptr;
}

void MapObjectManager::OnMapObjectUnlock(MapObjectData* data) {
    if (MapObjectHolder* h = Holder(data)) h->UpdateMapObject();
}
