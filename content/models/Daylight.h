#pragma once

namespace engine {
class Light;
}

namespace content {

/// The outdoor look every arena scene shares: sky gradient, distance fog, shadow range and a warm
/// sun from the upper right.
class Daylight {
public:
    /// Resets the render settings and places the sun; returns its light.
    static engine::Light* Build();
};

} // namespace content
