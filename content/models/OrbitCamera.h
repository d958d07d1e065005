#pragma once
#include "engine/core/Behaviour.h"

namespace content {

/// Circles a point at a fixed height and distance, always looking at it (showcase scenes).
class OrbitCamera : public engine::Behaviour {
public:
    engine::Vec3 target{0.0f};
    /// Horizontal distance and height above the target, world units.
    float distance = 18.0f;
    float height = 16.0f;
    /// Degrees per second about the vertical axis.
    float speed = 6.0f;
    /// 0 circles all the way round; otherwise the camera swings this many degrees either side of
    /// its starting angle (at `speed` through the middle), keeping the light on the same side.
    float swing = 0.0f;
    /// Current angle, degrees; 0 is straight behind the target (looking along +z).
    float angle = 0.0f;

    /// Puts the camera where `angle` says.
    void Place();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    float start_ = 0.0f;
    float clock_ = 0.0f;
};

} // namespace content
