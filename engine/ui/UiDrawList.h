#pragma once
#include "engine/core/MathTypes.h"

#include <cstdint>
#include <vector>

namespace engine {

/// One corner of a UI quad: world position, texture coordinate, RGBA8 colour, a grayscale flag and
/// where it samples: 0 the sprite texture, 1 to UiBatch::kFontSlots one of its batch's font pages.
struct UiVertex {
    float x, y, z;
    float u, v;
    uint32_t color;
    uint8_t gray, fontTexture, pad0, pad1;
};
static_assert(sizeof(UiVertex) == 28, "UiVertex is uploaded as is");

/// A run of quads drawn with one call: one view-projection, one clip rectangle, one sprite texture
/// and up to kFontSlots font pages (an outlined label reads two: its outline's and its fill's).
/// Unused textures are 0, meaning white.
struct UiBatch {
    static constexpr int kFontSlots = 4;
    int viewProjection = 0;
    Vec4 clip{0.0f};
    uint32_t spriteTexture = 0;
    uint32_t fontTextures[kFontSlots] = {};
    bool spriteSet = false;
    int fontCount = 0;
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
};

/// The CPU side of UI drawing: quads in draw order, grouped into batches that break only when the
/// view-projection, the clip rectangle or the sprite texture changes, or a fifth font page comes. Built every frame into reused storage.
class UiDrawList {
public:
    /// xMin, yMin, xMax, yMax in framebuffer pixels: clips nothing.
    static constexpr Vec4 kNoClip{-1e9f, -1e9f, 1e9f, 1e9f};

    void Clear();
    /// Starts a canvas. With `cullToClip`, positions are framebuffer pixels and quads wholly
    /// outside the clip rectangle are dropped.
    void BeginCanvas(const Mat4& viewProjection, bool cullToClip);
    void SetClip(const Vec4& clip) { clip_ = clip; }
    const Vec4& clip() const { return clip_; }

    /// Corners bottom-left, top-left, top-right, bottom-right (a triangle repeats its last corner).
    void AddQuad(const Vec3 p[4], const Vec2 uv[4], uint32_t color, uint32_t texture, bool fontTexture, bool gray);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }
    const std::vector<Mat4>& viewProjections() const { return viewProjections_; }
    uint32_t quadCount() const { return static_cast<uint32_t>(vertices_.size() / 4); }

    /// Colour in [0, 1] to RGBA8 (as laid out in memory).
    static uint32_t PackColor(const Color& c);

private:
    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
    std::vector<Mat4> viewProjections_;
    Vec4 clip_ = kNoClip;
    bool cull_ = false;
};

} // namespace engine
