#pragma once
#include <memory>

namespace engine {
class Texture;
} // namespace engine

namespace content {

enum class FloorLook { Sand, Grass, PastelTiles, Stone, Snow, Wood };

/// Textures painted in code (value noise, tiles, planks), 256 x 256, tiling. Each is painted when
/// first uploaded or read (never in a headless run) and kept in the disk cache for later runs.
class ProceduralTextures {
public:
    static const std::shared_ptr<engine::Texture>& Floor(FloorLook look);
    /// Soft light streaks for the water surface.
    static const std::shared_ptr<engine::Texture>& Water();
    /// One face of a wooden crate: planks inside a dark frame with a diagonal brace.
    static const std::shared_ptr<engine::Texture>& CrateFace();
    static constexpr int kFloorLooks = 6;
};

} // namespace content
