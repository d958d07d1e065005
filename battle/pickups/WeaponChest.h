#pragma once
#include "foundation/Entity.h"

namespace engine {
class ParticleSystem;
}

/// The level's weapon chest. It stays shut until the hero's food sensor touches it; OnOpen then
/// throws the lid back while the treasure offer holds the game paused.
class WeaponChest : public Nimbrel::Scripts::Application::Entity {
public:
    static constexpr const char* PrefabPath = "Prefabs/WeaponChest";
    /// Local Euler angles of the open lid, degrees, and the time it takes, unscaled seconds.
    static constexpr engine::Vec3 kOpenLid{-110.0f, 0.0f, 0.0f};
    static constexpr float kOpenSeconds = 0.15f;

    /// The lid, hinged at its back edge.
    engine::Ref<Nimbrel::Node> up;
    engine::Ref<engine::ParticleSystem> effect;

    /// The treasure offer (ui/TreasurePopup) sets this when it wakes: it pauses the game and opens
    /// the offer, and answers false when it cannot (then nothing pauses, since nothing would
    /// resume). Unset: no offer in this scene.
    static inline bool (*openOffer)() = nullptr;

    /// Switches the chest's collider off (it opens once), plays the particles and swings the lid
    /// open in unscaled time.
    void OnOpen();
};
