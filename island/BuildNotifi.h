#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

/// The badge on the menu's BUILD entry: each time the entry shows it announces the map objects
/// whose animal requirement became met (once each, across restarts) and shows its dot while
/// something announced waits to be seen; opening the island's build screen clears it.
class BuildNotifi : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> noti;
    bool isInit = false;

    void Refresh();

protected:
    void Start() override;
    void OnEnable() override;
};
