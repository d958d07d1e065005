#pragma once
#include "engine/core/Behaviour.h"

#include <functional>

/// Forwards trigger entries of its object's collider to whoever wired `onTriggerEnter`.
class EnterColliderEvent : public engine::Behaviour {
public:
    /// The entering collider; valid for the call only.
    std::function<void(engine::Collider*)> onTriggerEnter;

    void OnTriggerEnter(engine::Collider* other) override;
};
