#pragma once
#include "foundation/Entity.h"

namespace engine {
class MeshRenderer;
}

/// One island coin of the burst out of a fed animal (10 coins): it bounces out to its landing
/// point, lies spinning until the keeper comes near (or for 2.5 to 3.5 s), then flies to the coin
/// counter. The wallet is credited when it leaves the ground; the counter counts it on arrival.
class CollectableCoin : public Nimbrel::Scripts::Application::Entity {
public:
    /// Idle: pooled (inactive). Burst: bouncing out, not collectable yet. Wait: lying, the keeper
    /// picks it up. Magnet: pulled to the keeper. Fly: credited, on its way to the counter.
    enum class Phase { Idle, Burst, Wait, Magnet, Fly };

    static constexpr float kBurstSeconds = 1.3f;
    static constexpr float kBurstHeight = 1.5f;
    static constexpr float kBurstReach = 1.3f;
    static constexpr float kSpinSeconds = 1.0f;
    static constexpr float kFlySeconds = 0.8f;
    static constexpr float kFlyScale = 0.8f;
    /// Degrees per second of the coin lying on the ground.
    static constexpr float kIdleSpin = 200.0f;

    /// The spinning visual, and its renderer (no shadow while it flies past the camera).
    engine::Ref<engine::Transform> model;
    engine::Ref<engine::MeshRenderer> renderer;
    /// Where the burst lands (world).
    engine::Vec3 targetPosition{0.0f};

    /// Bursts out of `position`: spin, bounce to a random point 1.3 m away, then wait.
    void Explosion(const engine::Vec3& position);
    /// Leaves the ground for the counter: credits the wallet once, then flies.
    void FlyToCounter();
    Phase phase() const { return phase_; }
    /// On the ground and not credited yet (bursting, lying or pulled).
    bool onGround() const { return phase_ == Phase::Burst || phase_ == Phase::Wait || phase_ == Phase::Magnet; }

protected:
    void Update() override;

private:
    void Burst(float dt);
    void Lie(float dt);
    void Fly(float dt);
    /// Back to the pool, ready for reuse.
    void Reset();

    Phase phase_ = Phase::Idle;
    float t_ = 0.0f;
    float wait_ = 0.0f;
    float spinTo_ = 0.0f;
    float yaw_ = 0.0f;
    float magnetSpeed_ = 0.0f;
    engine::Vec3 start_{0.0f};
    engine::Vec3 flyFrom_{0.0f};
    engine::Vec3 flyTo_{0.0f};
};
