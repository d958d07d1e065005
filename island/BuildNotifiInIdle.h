#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

/// The badge on the island's BUILD button: shown on enabling while an announced map object waits
/// to be seen (the menu's badge runs the check; this one only reads the flag).
class BuildNotifiInIdle : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> noti;

    void Refresh();

protected:
    void OnEnable() override;
};
