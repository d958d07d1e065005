#pragma once
#include "foundation/Entity.h"

namespace engine {
class ParticleSystem;
}

/// The sparkle above a fighter when it picks up food; twice for a double pickup.
class CollectFoodEffect : public Nimbrel::Scripts::Application::Entity {
public:
    static constexpr const char* PrefabPath = "Prefabs/food.effect";
    engine::Ref<engine::ParticleSystem> particle;

    void PlayEffect();
    /// Plays, then again 0.18 s later.
    void PlayDoubleEffect();
};
