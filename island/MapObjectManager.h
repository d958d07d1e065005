#pragma once
#include "foundation/Node.h"

#include <vector>

class MapObjectData;
class MapObjectHolder;

/// The island's map objects: one holder per object, rebuilt from the saved keys on every visit.
class MapObjectManager : public Nimbrel::Node {
public:
    static inline engine::Ref<MapObjectManager> instance;
    std::vector<MapObjectData*> mapObjectDatas;
    std::vector<engine::Ref<MapObjectHolder>> mapObjectHolders;

    void Init();
    /// A level was bought: its holder shows the new model (and its timer).
    void OnMapObjectUnlock(MapObjectData* data);
    MapObjectHolder* Holder(const MapObjectData* data) const;

protected:
    void Awake() override;
};
