#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

#include <functional>
#include <vector>

namespace engine {
class Transform;
}

/// A water trigger volume: everything falling in splashes once per root object, with a sound that
/// fades with distance from the listener and a pooled effect.
class Water : public engine::Behaviour {
public:
    /// Beyond this distance (world units) from the listener a splash is silent.
    static constexpr float kHearingDistance = 10.0f;
    /// Seconds before the splash effect goes back to the pool.
    static constexpr float kEffectSeconds = 3.0f;

    /// Where the hero is. Set by the match while a hero exists; without it the main camera is the
    /// listener, and without a camera the splash is silent.
    static inline std::function<engine::Vec3()> listenerPosition;

    /// Root transforms that have already splashed.
    std::vector<engine::Ref<engine::Transform>> pool;

    /// Listener distance to volume: 1 at the listener, 0 from kHearingDistance on.
    static float VolumeAt(float distance);

protected:
    void OnTriggerEnter(engine::Collider* other) override;

private:
    bool Splashed(const engine::Transform* root) const;
};
