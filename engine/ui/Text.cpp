/*
 * Draws a text component in cached stages: a layout of positioned items, glyph quads built from
 * it, and coloured copies of those quads for output. Setters store their value and mark the layout
 * dirty; Refresh redoes it on the next query or draw and bumps layoutVersion_, which makes
 * BuildQuads redo the quads. Refresh therefore has to run before BuildQuads. The graphic's colour
 * enters last, in Colored, so changing it costs neither a new layout nor new quads.
 */
#include "engine/ui/Text.h"

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/UiSprites.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_ = text;
    Dirty();
}

void Text::SetFontSize(int size) {
    size = std::clamp(size, 1, 1000);
    if (size != fontSize_) fontSize_ = size, Dirty();
}
void Text::SetFontStyle(FontStyle s) { style_ = s, Dirty(); }
void Text::SetAlignment(TextAnchor a) { alignment_ = a, Dirty(); }
void Text::SetHorizontalOverflow(HorizontalWrapMode m) { hWrap_ = m, Dirty(); }
void Text::SetVerticalOverflow(VerticalWrapMode m) { vWrap_ = m, Dirty(); }
void Text::SetLineSpacing(float s) { lineSpacing_ = s, Dirty(); }
void Text::SetSupportRichText(bool v) { richText_ = v, Dirty(); }
void Text::SetResizeTextForBestFit(bool v) { bestFit_ = v, Dirty(); }
void Text::SetResizeTextMinSize(int s) { minSize_ = std::max(1, s), Dirty(); }
void Text::SetResizeTextMaxSize(int s) { maxSize_ = std::max(1, s), Dirty(); }

TextSettings Text::Settings(float size) const {
    TextSettings s;
    s.fontSize = size;
    s.style = style_;
    s.color = {1, 1, 1, 1}; // the graphic's colour applies when drawing
    s.alignment = alignment_;
    s.wrap = hWrap_ == HorizontalWrapMode::Wrap;
    s.truncate = vWrap_ == VerticalWrapMode::Truncate;
    s.lineSpacing = lineSpacing_;
    s.richText = richText_;
    return s;
}

void Text::Refresh() {
    Vec2 size = rectTransform()->rect().size();
    if (!dirty_ && size == builtFor_) return;
    // dirty_ and builtFor_ are left alone on this path, so each later call tries again until a
    // font is ready.
    if (!FontLibrary::ready()) {
        Log::Error("Text \"{}\": no font (FontLibrary::Init has not succeeded)", gameObject()->name());
        return;
    }
    // A mere change of size keeps both measurements: the width ignores the rectangle, and the
    // height is stored with the width it was measured for.
    if (dirty_) prefWidth_ = -1.0f, prefHeightFor_ = -1.0f;
    dirty_ = false;
    builtFor_ = size;
    ++layoutVersion_;
    applied_ = static_cast<float>(fontSize_);
    if (!bestFit_) {
        layout_.Build(text_, Settings(applied_), size);
        return;
    }
    // Largest size that fits; sizes set by <size> tags scale with it through the base size only.
    int lo = std::min(minSize_, maxSize_), hi = std::max(minSize_, maxSize_);
    layout_.Build(text_, Settings(static_cast<float>(hi)), size);
    if (layout_.fits()) {
        applied_ = static_cast<float>(hi);
        return;
    }
    // Binary search in which lo is the largest size known to fit, or the untested minimum. From 10
    // and 40 the first mid is 25; a fit raises lo to 25, a miss lowers hi to 24. Rounding up lets
    // it end: for 10 and 11 mid is 11, whereas rounding down would give 10 and a fit would leave
    // lo where it was.
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        layout_.Build(text_, Settings(static_cast<float>(mid)), size);
        if (layout_.fits()) lo = mid;
        else hi = mid - 1;
    }
    applied_ = static_cast<float>(lo);
    // layout_ holds the last size tried, which may not have fitted, so the chosen size is built
    // again. The minimum is used even if it does not fit.
    layout_.Build(text_, Settings(applied_), size);
}

float Text::appliedFontSize() {
    Refresh();
    return applied_;
}

const TextLayout& Text::layout() {
    Refresh();
    return layout_;
}

float Text::preferredWidth() {
    Refresh();
    // A negative prefWidth_ means not measured yet. The measurement uses fontSize_, not the size
    // best fit settled on.
    if (prefWidth_ < 0.0f && FontLibrary::ready())
        prefWidth_ = TextLayout::PreferredWidth(text_, Settings(static_cast<float>(fontSize_)));
    return std::max(prefWidth_, 0.0f);
}

float Text::preferredHeight() {
    Refresh();
    float w = rectTransform()->rect().width;
    if (prefHeightFor_ != w && FontLibrary::ready()) {
        prefHeight_ = TextLayout::PreferredHeight(text_, Settings(static_cast<float>(fontSize_)), w);
        prefHeightFor_ = w;
    }
    return prefHeight_;
}

bool Text::GetLayoutProperties(int axis, LayoutProps& out) const {
    auto* self = const_cast<Text*>(this);
    out.min = 0.0f;
    out.preferred = axis == 0 ? self->preferredWidth() : self->preferredHeight();
    return true;
}

void Text::BuildQuads(float pixelScale, float outlineWidth) {
    Rect r = rectTransform()->rect();
    // Rebuilt when the atlas size for the base size changes, not on every change of scale.
    auto bucketKey = static_cast<float>(Font::BucketFor(applied_ * pixelScale));
    // Quads hold finished positions, atlas textures and texture coordinates, so a moved rectangle
    // or a new texture epoch makes them stale even when the layout is unchanged.
    if (quadsVersion_ == layoutVersion_ && quadsScale_ == bucketKey && quadsOutline_ == outlineWidth &&
        quadsEpoch_ == GlyphAtlas::textureEpoch() && quadsOrigin_ == r.min())
        return;
    quadsVersion_ = layoutVersion_, quadsScale_ = bucketKey, quadsOutline_ = outlineWidth;
    // The epoch is noted before any glyph is fetched, so a change of epoch during the loop below
    // causes a rebuild on the next call.
    quadsEpoch_ = GlyphAtlas::textureEpoch(), quadsOrigin_ = r.min();
    fill_.clear(), outline_.clear(), fillTagged_.clear(), outlineTagged_.clear();
    auto glyphQuad = [&](const TextItem& it, const GlyphBitmap& g, float bucket, std::vector<UiQuad>& out,
                         std::vector<uint8_t>& tagged) {
        if (g.width <= 0) return;
        // Glyph metrics are in bucket pixels and k brings them to reference pixels: a size 40 item
        // on a bucket of 64 has k = 0.625, so a glyph 32 wide covers 20.
        float k = it.size / bucket;
        float x0 = r.x + it.pen.x + g.left * k, top = r.y + it.pen.y + g.top * k;
        UiQuad q;
        q.p[0] = {x0, top - g.height * k}, q.p[1] = {x0, top}, q.p[2] = {x0 + g.width * k, top},
        q.p[3] = {x0 + g.width * k, top - g.height * k};
        q.uv[0] = {g.uv.x, g.uv.y}, q.uv[1] = {g.uv.x, g.uv.w}, q.uv[2] = {g.uv.z, g.uv.w}, q.uv[3] = {g.uv.z, g.uv.y};
        q.color = it.color;
        q.texture = g.texture;
        q.fontTexture = true;
        out.push_back(q);
        tagged.push_back(it.tagged);
    };
    for (const TextItem& it : layout_.items()) {
        if (it.sprite >= 0) {
            SpritePtr sp = UiSprites::RichTextSprite(it.sprite);
            if (!sp) continue;
            UiQuad q;
            // The 0.04 is half of the 0.08 of spacing that TextLayout::Measure adds to the
            // advance, which centres the sprite in its slot.
            float x0 = r.x + it.pen.x + it.size * 0.04f, y0 = r.y + it.pen.y + it.spriteBottom;
            q.p[0] = {x0, y0}, q.p[1] = {x0, y0 + it.spriteHeight}, q.p[2] = {x0 + it.spriteWidth, y0 + it.spriteHeight},
            q.p[3] = {x0 + it.spriteWidth, y0};
            const Vec4& uv = sp->uv;
            q.uv[0] = {uv.x, uv.y}, q.uv[1] = {uv.x, uv.w}, q.uv[2] = {uv.z, uv.w}, q.uv[3] = {uv.z, uv.y};
            q.color = {1, 1, 1, it.color.a};
            q.texture = sp->texture;
            fill_.push_back(q);
            fillTagged_.push_back(2); // sprites keep their colours
            continue;
        }
        if (it.codepoint == ' ' || it.codepoint == '\n') continue;
        Font* font = FontLibrary::Get(it.style);
        if (!font) continue;
        int bucket = Font::BucketFor(it.size * pixelScale);
        glyphQuad(it, font->Atlas(bucket, 0).Get(it.codepoint), static_cast<float>(bucket), fill_, fillTagged_);
        if (outlineWidth > 0.0f) {
            // Converts the outline width from reference pixels to bucket pixels: width 2 at size
            // 40 on a bucket of 80 gives 4. The clamp keeps a thin outline from rounding to 0.
            int px = std::clamp(static_cast<int>(std::lround(outlineWidth * static_cast<float>(bucket) / it.size)), 1, 12);
            glyphQuad(it, font->Atlas(bucket, px).Get(it.codepoint), static_cast<float>(bucket), outline_,
                      outlineTagged_);
        }
    }
}

// src and tagged run in parallel. With a base of red at alpha 0.5, an untagged white glyph turns
// half-transparent red, while a tagged green one stays green and only has its alpha halved.
void Text::Colored(const std::vector<UiQuad>& src, const std::vector<uint8_t>& tagged, std::vector<UiQuad>& out) const {
    out.clear();
    const Color& base = color();
    for (size_t i = 0; i < src.size(); ++i) {
        UiQuad q = src[i];
        if (tagged[i] == 0) q.color *= base;
        else q.color.a *= base.a;
        out.push_back(q);
    }
}

void Text::Populate(std::vector<UiQuad>& out) {
    Refresh();
    BuildQuads(1.0f, 0.0f);
    Colored(fill_, fillTagged_, out);
}

void Text::Emit(const UiEmitContext& ctx) {
    Refresh();
    float outlineWidth = ctx.outline ? std::fabs(ctx.outline->effectDistance().x) : 0.0f;
    BuildQuads(ctx.pixelScale, outlineWidth);
    // One scratch buffer serves each pass, so a pass has to be emitted before Colored refills it.
    // The fill goes last to lie over its effects.
    std::vector<UiQuad>& quads = Scratch();
    if (ctx.shadow || ctx.outline) {
        // Effects follow the glyphs only: inline sprites get none.
        Colored(fill_, fillTagged_, quads);
        std::erase_if(quads, [](const UiQuad& q) { return !q.fontTexture; });
        if (ctx.shadow) EmitQuads(ctx, quads, ctx.shadow->effectDistance(), ctx.shadow);
        if (ctx.outline) {
            Colored(outline_, outlineTagged_, quads);
            EmitQuads(ctx, quads, {0, 0}, ctx.outline);
        }
    }
    Colored(fill_, fillTagged_, quads);
    EmitQuads(ctx, quads, {0, 0}, nullptr);
}

} // namespace engine
