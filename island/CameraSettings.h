#pragma once
#include "engine/core/MathTypes.h"

#include <nlohmann/json.hpp>

/// The island follow camera's stations (an asset): how far and from where it follows the hero,
/// and the preview pose shown while building.
struct CameraSettings {
    /// Metres from the hero.
    float followDistance = 12.0f;
    /// Direction the camera looks along while following (normalised on use).
    engine::Vec3 followDirection{0.4f, -0.7f, 0.6f};
    engine::Vec3 previewPosition{0.0f, 18.0f, -14.0f};
    /// Euler degrees.
    engine::Vec3 previewRotation{50.0f, 0.0f, 0.0f};
};
void from_json(const nlohmann::json& j, CameraSettings& s);
