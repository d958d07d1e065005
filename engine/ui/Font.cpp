/*
 * Measures text at one fixed size and scales the results linearly, while glyph images come from
 * atlases opened on demand per size and outline width. Advance measures each codepoint once and
 * keeps the result unscaled, so every later size is a multiplication.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"

#include <SDL_ttf.h>

#include <cmath>

namespace engine {

Font::Font(std::string path) : path_(std::move(path)) {
    metrics_ = TTF_OpenFont(path_.c_str(), kMetricsSize);
    if (!metrics_) return;
    ascent_ = static_cast<float>(TTF_FontAscent(metrics_));
    // SDL_ttf gives the descent as a negative number; the sign is turned so Descent comes out
    // positive.
    descent_ = static_cast<float>(-TTF_FontDescent(metrics_));
    lineSkip_ = static_cast<float>(TTF_FontLineSkip(metrics_));
    // -1 marks a slot not measured yet. Without a font the slots stay 0, so Advance answers 0 for
    // ASCII.
    ascii_.fill(-1.0f);
}

Font::~Font() {
    atlases_.clear();
    if (metrics_) TTF_CloseFont(metrics_);
}

float Font::Advance(uint32_t codepoint, float size) {
    float* slot = nullptr;
    if (codepoint < ascii_.size()) slot = &ascii_[codepoint];
    else if (auto it = advances_.find(codepoint); it != advances_.end()) slot = &it->second;
    if (!slot || *slot < 0.0f) {
        int minx, maxx, miny, maxy, adv = 0;
        if (!metrics_ || TTF_GlyphMetrics32(metrics_, codepoint, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
        if (!slot) slot = &advances_[codepoint];
        *slot = static_cast<float>(adv);
    }
    // An advance of 32 measured at 64 gives 32 * 24 / 64 = 12 at size 24.
    return *slot * size / kMetricsSize;
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    if (!metrics_ || !left || !right) return 0.0f;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(metrics_, left, right)) * size / kMetricsSize;
}

// The 5% allowance spares a bigger atlas for a slight enlargement: 16.5 pixels still uses 16, 17
// goes to 24. Above the last bucket, glyphs are stretched from 128.
int Font::BucketFor(float pixels) {
    for (int b : kBuckets)
        if (pixels <= static_cast<float>(b) * 1.05f) return b;
    return kBuckets.back();
}

// The atlases are held by pointer, so a returned reference survives later additions to the list.
GlyphAtlas& Font::Atlas(int bucket, int outline) {
    for (auto& a : atlases_)
        if (a->pixelSize() == bucket && a->outline() == outline) return *a;
    atlases_.push_back(std::make_unique<GlyphAtlas>(path_, bucket, outline));
    return *atlases_.back();
}

void Font::ReleaseTextures() {
    for (auto& a : atlases_) a->ReleaseTextures();
}

void Font::Upload() {
    for (auto& a : atlases_) a->Upload();
}

} // namespace engine
