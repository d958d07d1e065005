#pragma once
#include "engine/core/Behaviour.h"

#include <vector>

namespace engine {
class Animator;
class ParticleSystem;
} // namespace engine

namespace content {

/// Keeps the showcase alive: every few seconds the hero plays its next move (dance, attacks,
/// power-up, outfit pose) and the animals take turns running and dancing.
class DemoDirector : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> hero;
    std::vector<engine::Ref<engine::Animator>> animals;
    engine::Ref<engine::ParticleSystem> burst;
    /// Seconds between moves.
    float interval = 2.5f;

protected:
    void Update() override;

private:
    float clock_ = 0.0f;
    int step_ = 0;
};

} // namespace content
