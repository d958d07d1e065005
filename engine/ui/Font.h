#pragma once
#include "engine/ui/GlyphAtlas.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// One face file. Layout metrics come from one fixed size and scale linearly, so text lays out the
/// same at every screen resolution; drawing picks an atlas of the size nearest above the on-screen
/// pixel size (a size bucket) and the outline width wanted.
class Font {
public:
    static constexpr int kMetricsSize = 64;
    /// Pixel sizes glyphs are rasterised at.
    static constexpr std::array<int, 7> kBuckets{16, 24, 32, 48, 64, 96, 128};

    explicit Font(std::string path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool ok() const { return metrics_ != nullptr; }
    const std::string& path() const { return path_; }

    /// At `size` reference pixels: above the baseline, below it (positive), baseline to baseline.
    float Ascent(float size) const { return ascent_ * size / kMetricsSize; }
    float Descent(float size) const { return descent_ * size / kMetricsSize; }
    float LineHeight(float size) const { return lineSkip_ * size / kMetricsSize; }
    float Advance(uint32_t codepoint, float size);
    float Kerning(uint32_t left, uint32_t right, float size) const;

    /// The bucket for text drawn `pixels` high on screen.
    static int BucketFor(float pixels);
    GlyphAtlas& Atlas(int bucket, int outline);
    void Upload();
    void ReleaseTextures();

private:
    std::string path_;
    struct _TTF_Font* metrics_ = nullptr;
    float ascent_ = 0, descent_ = 0, lineSkip_ = 0;
    std::array<float, 128> ascii_{};
    std::unordered_map<uint32_t, float> advances_;
    std::vector<std::unique_ptr<GlyphAtlas>> atlases_;
};

} // namespace engine
