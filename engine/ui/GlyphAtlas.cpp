/*
 * Rasterises glyphs on first request, trims them to their inked box and packs them in rows into
 * CPU-side pages that mirror GL textures. Get does the drawing and placing, and marks the touched
 * rows; Upload later sends those rows, so it has to run after the frame's glyphs were requested
 * and before they are drawn. Pixels outlive their textures, which lets ReleaseTextures and Upload
 * carry the atlas across a lost context.
 */
#include "engine/ui/GlyphAtlas.h"

#include "engine/core/Log.h"
#include "engine/ui/UiRenderer.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace engine {

namespace {
// One counter for all atlases: a change in any of them tells every holder of cached quads to
// rebuild.
uint32_t g_epoch = 0;
}

uint32_t GlyphAtlas::textureEpoch() { return g_epoch; }

GlyphAtlas::GlyphAtlas(const std::string& path, int pixelSize, int outline) : pixelSize_(pixelSize), outline_(outline) {
    font_ = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font_) {
        Log::Error("ui: could not open {} at {} px: {}", path, pixelSize, TTF_GetError());
        return;
    }
    ascent_ = TTF_FontAscent(font_); // before the outline, which grows it
    if (outline > 0) TTF_SetFontOutline(font_, outline);
}

GlyphAtlas::~GlyphAtlas() {
    if (font_) TTF_CloseFont(font_);
    for (auto& p : pages_) UiRenderer::DeleteTexture(p->texture);
}

// Empty results are stored too, so a missing glyph is not rendered again. References stay valid as
// the map grows, because unordered_map does not move its elements.
const GlyphBitmap& GlyphAtlas::Get(uint32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    return glyphs_.emplace(codepoint, Rasterize(codepoint)).first->second;
}

// Finds space on the last page only, filling rows upwards with a one-pixel gap so neighbours don't
// bleed under filtering. With x at 1000, a glyph 30 wide would end past 1024, so a row at y 1 of
// height 20 is closed and the next starts at y 22.
GlyphAtlas::Page& GlyphAtlas::Room(int w, int h, int& x, int& y) {
    Page* p = pages_.empty() ? nullptr : pages_.back().get();
    if (p && p->x + w + 1 > kPageSize) {
        p->x = 1;
        p->y += p->rowHeight + 1;
        p->rowHeight = 0;
    }
    if (!p || p->y + h + 1 > kPageSize) {
        pages_.push_back(std::make_unique<Page>());
        p = pages_.back().get();
        p->pixels.assign(static_cast<size_t>(kPageSize) * kPageSize, 0);
        p->texture = UiRenderer::CreateTexture(kPageSize, kPageSize, p->pixels.data(), true);
    }
    x = p->x;
    y = p->y;
    p->x += w + 1;
    p->rowHeight = std::max(p->rowHeight, h);
    return *p;
}

GlyphBitmap GlyphAtlas::Rasterize(uint32_t codepoint) {
    GlyphBitmap g;
    if (!font_) return g;
    SDL_Surface* raw = TTF_RenderGlyph32_Blended(font_, codepoint, SDL_Color{255, 255, 255, 255});
    if (!raw) return g; // no glyph (space widths come from the metrics)
    // A known 32-bit layout puts alpha in the top byte, which is what the helper below reads.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return g;
    auto alpha = [s](int x, int y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        return static_cast<uint8_t>(row[x] >> 24);
    };
    // The box starts inside out, so a glyph without ink leaves x1 below x0, takes no atlas space
    // and keeps page -1.
    int x0 = s->w, x1 = -1, y0 = s->h, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alpha(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 >= x0) {
        int w = x1 - x0 + 1, h = y1 - y0 + 1;
        int px = 0, py = 0;
        Page& page = Room(w, h, px, py);
        // Surface rows go top-down, atlas rows bottom-up.
        for (int r = 0; r < h; ++r) {
            // For a glyph 10 high at py 22, its top row lands in atlas row 31 and its bottom row
            // in 22.
            uint8_t* out = &page.pixels[static_cast<size_t>(py + h - 1 - r) * kPageSize + static_cast<size_t>(px)];
            for (int c = 0; c < w; ++c) out[c] = alpha(x0 + c, y0 + r);
        }
        // The dirty rows form a half-open range that grows to cover each glyph placed since the
        // last upload.
        page.dirtyLo = std::min(page.dirtyLo, py);
        page.dirtyHi = std::max(page.dirtyHi, py + h);
        // The outlined surface starts `outline` pixels left of and above the plain one.
        g.left = static_cast<float>(x0 - outline_);
        // With an ascent of 50, an outline of 2 and the first ink in row 12, the top is 40 above
        // the baseline.
        g.top = static_cast<float>(ascent_ + outline_ - y0);
        g.width = static_cast<float>(w);
        g.height = static_cast<float>(h);
        const float k = 1.0f / kPageSize;
        g.uv = {static_cast<float>(px) * k, static_cast<float>(py) * k, static_cast<float>(px + w) * k,
                static_cast<float>(py + h) * k};
        g.texture = page.texture;
        // Kept so Upload can find this glyph again if its page has no texture yet.
        g.page = static_cast<int>(pages_.size()) - 1;
    }
    SDL_FreeSurface(s);
    return g;
}

void GlyphAtlas::ReleaseTextures() {
    for (auto& p : pages_) {
        UiRenderer::DeleteTexture(p->texture);
        p->texture = 0;
    }
    for (auto& [cp, g] : glyphs_) g.texture = 0;
    ++g_epoch;
}

void GlyphAtlas::Upload() {
    for (size_t i = 0; i < pages_.size(); ++i) {
        Page* p = pages_[i].get();
        if (!p->texture) {
            p->texture = UiRenderer::CreateTexture(kPageSize, kPageSize, p->pixels.data(), true);
            if (p->texture) {
                // Creation already sent the whole page, so nothing is left dirty. If it failed,
                // the page is tried again on the next Upload.
                p->dirtyLo = kPageSize, p->dirtyHi = -1;
                // Glyphs placed before the texture existed point at texture 0.
                for (auto& [cp, g] : glyphs_)
                    if (g.page == static_cast<int>(i)) g.texture = p->texture;
                ++g_epoch;
            }
            continue;
        }
        // Full-width rows are sent: a range of 22 to 42 updates 20 rows.
        if (p->dirtyHi <= p->dirtyLo) continue;
        UiRenderer::UpdateTexture(p->texture, 0, p->dirtyLo, kPageSize, p->dirtyHi - p->dirtyLo,
                                  &p->pixels[static_cast<size_t>(p->dirtyLo) * kPageSize], true, kPageSize);
        p->dirtyLo = kPageSize, p->dirtyHi = -1;
    }
}

} // namespace engine
