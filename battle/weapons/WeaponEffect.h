#pragma once
#include "engine/core/Ref.h"
#include "foundation/Node.h"

namespace engine {
class ParticleSystem;
}
namespace Nimbrel::Scripts::Application::Data {
class WeaponData;
}

/// The swing effect of one weapon, spawned under the hero's weapon holder at the fight's start.
class WeaponEffect : public Nimbrel::Node {
public:
    Nimbrel::Scripts::Application::Data::WeaponData* data = nullptr;
    /// The particles; the first system on the object or its children when unset.
    engine::Ref<engine::ParticleSystem> particles;

    /// Restarts the burst: stops the particles, activates the object and plays them.
    void Play();
};
