#pragma once
#include "engine/core/Ref.h"
#include "foundation/Entity.h"

namespace engine {
class Collider;
}
class Character;

/// A mage's fireball: flies straight along its forward until it meets the hero or 15 s pass.
/// It flies on the real clock, so hit-stops and slow finishes do not slow it, but holds still
/// while the game is frozen (time scale 0): contacts only step while the game runs, and a ball
/// moving then would pass through a frozen hero unseen or strike behind a tutorial panel.
class EnemyMageFireBall : public Nimbrel::Scripts::Application::Entity {
public:
    /// Seconds of flight (real time, frozen time excluded) before it goes out.
    static constexpr float kLifetime = 15.0f;

    /// World units per second.
    float speed = 8.0f;
    /// The casting fighter; its Attack is the damage.
    engine::Ref<Character> character;

    /// Seconds flown since its launch.
    float age() const { return age_; }

protected:
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    float age_ = 0.0f;
    bool spent_ = false;
};
