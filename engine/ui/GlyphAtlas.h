#pragma once
#include "engine/core/MathTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

/// Where a rasterised glyph sits, in pixels of its atlas's size, relative to the pen on the
/// baseline (y up), and where it lies in the atlas.
struct GlyphBitmap {
    float left = 0, top = 0, width = 0, height = 0;
    Vec4 uv{0.0f};
    uint32_t texture = 0;
    int page = -1;
};

/// Glyphs of one face at one pixel size and outline width, rasterised by SDL_ttf on first use into
/// 1024 x 1024 single-channel pages (kept on the CPU; uploaded when a GL context exists). Glyphs
/// never move once placed, so cached coordinates stay valid.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;

    GlyphAtlas(const std::string& path, int pixelSize, int outline);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    bool ok() const { return font_ != nullptr; }
    int pixelSize() const { return pixelSize_; }
    int outline() const { return outline_; }
    const GlyphBitmap& Get(uint32_t codepoint);
    /// Sends new glyph rows to their textures (creating them once a context exists).
    void Upload();
    /// Forgets the GL textures (the context is going away); the pixels stay for the next one.
    void ReleaseTextures();
    int pageCount() const { return static_cast<int>(pages_.size()); }
    /// Grows whenever glyphs got a texture after they were placed (a context came late), so cached
    /// glyph quads know to rebuild.
    static uint32_t textureEpoch();

private:
    struct Page {
        std::vector<uint8_t> pixels;
        uint32_t texture = 0;
        int x = 1, y = 1, rowHeight = 0;
        int dirtyLo = kPageSize, dirtyHi = -1;
    };
    GlyphBitmap Rasterize(uint32_t codepoint);
    Page& Room(int w, int h, int& x, int& y);

    TTF_Font* font_ = nullptr;
    int pixelSize_;
    int outline_;
    int ascent_ = 0;
    std::vector<std::unique_ptr<Page>> pages_;
    std::unordered_map<uint32_t, GlyphBitmap> glyphs_;
};

} // namespace engine
