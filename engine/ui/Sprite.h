#pragma once
#include "engine/core/MathTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct Sprite;
/// Sprites are shared; compare them by pointer.
using SpritePtr = std::shared_ptr<const Sprite>;

/// A picture for the UI: a region of a GL texture. Any module can make one from a texture id;
/// texture 0 draws as white (headless runs have no textures, only sizes).
/// Texture rows go bottom-up (GL order), so `uv` has v = 0 at the bottom.
struct Sprite {
    uint32_t texture = 0;
    /// u0, v0, u1, v1.
    Vec4 uv{0, 0, 1, 1};
    /// Size of the region in texture pixels.
    Vec2 size{0, 0};
    /// 9-slice borders in texture pixels: left, bottom, right, top.
    Vec4 border{0, 0, 0, 0};
    /// Texture pixels per UI unit at a pixels-per-unit multiplier of 1 (UI units are reference
    /// pixels, so 100 means one texture pixel per reference pixel).
    float pixelsPerUnit = 100.0f;
    std::string name;

    static SpritePtr Create(uint32_t texture, Vec2 size, Vec4 uv = {0, 0, 1, 1}, Vec4 border = {0, 0, 0, 0},
                            float pixelsPerUnit = 100.0f, std::string name = {});
    bool hasBorder() const { return border != Vec4(0.0f); }
};

} // namespace engine
