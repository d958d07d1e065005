/*
 * Moves its own transform round a target: LateUpdate() advances the angle, then Place() turns it
 * into a position and aims. Start() keeps the first angle as the middle of a swing.
 */
#include "content/models/OrbitCamera.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace content {

using namespace engine;

void OrbitCamera::Place() {
    float a = glm::radians(angle);
    transform()->SetPosition(target + Vec3(std::sin(a) * -distance, height, std::cos(a) * -distance));
    transform()->LookAt(target);
}

void OrbitCamera::Start() {
    start_ = angle;
    Place();
}

void OrbitCamera::LateUpdate() {
    if (swing > 0.0f) {
        clock_ += Time::deltaTime();
        // Dividing by `swing` cancels the amplitude in the rate of change, so the middle is passed
        // at exactly `speed`.
        angle = start_ + swing * std::sin(clock_ * speed / swing);
    } else {
        angle = std::fmod(angle + speed * Time::deltaTime(), 360.0f);
    }
    Place();
}

} // namespace content
