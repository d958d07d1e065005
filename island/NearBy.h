#pragma once
#include "foundation/Entity.h"
#include "engine/core/Ref.h"

/// Proximity test against the island hero, for objects that react when the hero walks up.
class NearBy : public Nimbrel::Scripts::Application::Entity {
public:
    /// The island hero's transform; set by the hero while it exists.
    static inline engine::Ref<engine::Transform> hero;

    /// Metres.
    float distance = 0.9f;
    engine::Ref<engine::Transform> idleCharacter;
    /// The marker shown when near (scene).
    engine::Ref<engine::GameObject> renderer;

    bool IsNearByCharacter();
    /// The cached island hero, taken from `hero` on first use; null when there is none.
    engine::Transform* GetIdleCharacter();
};
