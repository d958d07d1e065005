/*
 * Gathers a frame's quads into one vertex array and a list of batches, each covering a run of
 * consecutive quads. A frame goes Clear, then BeginCanvas for each canvas, with SetClip and
 * AddQuad calls following in draw order. BeginCanvas has to come before the first quad, because a
 * batch refers to its matrix by index. Only the last batch is ever extended, which preserves the
 * draw order.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UiDrawList::Clear() {
    vertices_.clear();
    batches_.clear();
    viewProjections_.clear();
    clip_ = kNoClip;
    cull_ = false;
}

void UiDrawList::BeginCanvas(const Mat4& viewProjection, bool cullToClip) {
    // Canvases drawn with the same matrix (every world-space bar under one camera) share it, so
    // their quads join one batch.
    if (viewProjections_.empty() || viewProjections_.back() != viewProjection)
        viewProjections_.push_back(viewProjection);
    clip_ = kNoClip;
    cull_ = cullToClip;
}

uint32_t UiDrawList::PackColor(const Color& c) {
    // Out-of-range channels are clamped, and adding 0.5 rounds to nearest: 0.5 becomes 128.
    auto b = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void UiDrawList::AddQuad(const Vec3 p[4], const Vec2 uv[4], uint32_t color, uint32_t texture, bool fontTexture,
                         bool gray) {
    if ((color >> 24) == 0) return; // fully transparent
    if (cull_) {
        float x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
        float y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y}), y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
        if (x1 < clip_.x || y1 < clip_.y || x0 > clip_.z || y0 > clip_.w) return;
    }
    int vp = static_cast<int>(viewProjections_.size()) - 1;
    UiBatch* b = batches_.empty() ? nullptr : &batches_.back();
    // The font page's slot in the batch: 0 none yet free, -1 the batch has no room for it.
    auto slotIn = [&](const UiBatch& batch) {
        for (int i = 0; i < batch.fontCount; ++i)
            if (batch.fontTextures[i] == texture) return i + 1;
        return batch.fontCount < UiBatch::kFontSlots ? 0 : -1;
    };
    // A font quad ignores the sprite texture and a sprite quad ignores the font pages, so labels
    // and images can alternate within one batch.
    bool fresh = !b || b->viewProjection != vp || b->clip != clip_ ||
                 (fontTexture ? slotIn(*b) < 0 : b->spriteSet && b->spriteTexture != texture);
    if (fresh) {
        batches_.push_back({});
        b = &batches_.back();
        b->viewProjection = vp;
        b->clip = clip_;
        // Has to be read before this quad's vertices are appended, or the batch would start one
        // quad late.
        b->firstQuad = quadCount();
    }
    int slot = 0;
    if (fontTexture) {
        slot = slotIn(*b);
        if (slot == 0) {
            b->fontTextures[b->fontCount++] = texture;
            slot = b->fontCount;
        }
    } else {
        b->spriteTexture = texture;
        b->spriteSet = true;
    }
    ++b->quadCount;
    size_t at = vertices_.size();
    vertices_.resize(at + 4);
    const auto g = static_cast<uint8_t>(gray ? 255 : 0), f = static_cast<uint8_t>(slot);
    for (int i = 0; i < 4; ++i) vertices_[at + i] = {p[i].x, p[i].y, p[i].z, uv[i].x, uv[i].y, color, g, f, 0, 0};
}

} // namespace engine
