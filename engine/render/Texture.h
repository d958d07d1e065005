#pragma once
#include "engine/core/MathTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct GpuTexture;

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

/// An RGBA8 image, or a render target that cameras draw into. Pixel (0, 0) and UV (0, 0) are the
/// bottom-left corner, for uploaded images and render targets alike. Shared through std::shared_ptr;
/// the GL texture is made on first use and kept for the run.
class Texture {
public:
    /// A blank (transparent black) image of `width` x `height` pixels.
    Texture(int width, int height, std::string name = "Texture");
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    /// A colour target with a depth buffer for cameras (icons, previews). Its pixels live on the GPU.
    static std::shared_ptr<Texture> CreateRenderTarget(int width, int height, std::string name = "RenderTarget");
    /// A 1x1 white image, shared for the run (the default of every texture slot).
    static const std::shared_ptr<Texture>& White();

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool isRenderTarget() const { return renderTarget_; }

    FilterMode filterMode() const { return filter_; }
    void SetFilterMode(FilterMode f);
    TextureWrapMode wrapMode() const { return wrap_; }
    void SetWrapMode(TextureWrapMode w);

    /// Pixels as RGBA bytes, bottom row first. Empty for render targets.
    const std::vector<uint8_t>& pixels() const {
        if (maker_) MakePixels();
        return pixels_;
    }
    /// Fills `rgba` (width * height * 4 bytes, bottom row first).
    using PixelMaker = std::function<void(std::vector<uint8_t>& rgba)>;
    /// Pixels painted on first need (an upload or a read) instead of now, so a run without a GPU
    /// never paints them. Replaces the current pixels.
    void SetPixelMaker(PixelMaker make);
    /// True until a maker's pixels have been painted.
    bool pixelsPending() const { return static_cast<bool>(maker_); }
    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y) const;
    /// Replaces every pixel: `rgba` holds width * height * 4 bytes, bottom row first.
    void SetPixels(std::vector<uint8_t> rgba);
    /// Sends pixel edits to the GPU on next use.
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }

    /// The GL texture name, made or refreshed on demand; 0 when there is no GL context (headless).
    /// Bind it as GL_TEXTURE_2D; the sampler state (filter, wrap) is already set on it.
    unsigned glId() const;

    GpuTexture* gpu() const { return gpu_.get(); }
    void SetGpu(std::unique_ptr<GpuTexture> g) const;

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    bool renderTarget_ = false;
    FilterMode filter_ = FilterMode::Bilinear;
    TextureWrapMode wrap_ = TextureWrapMode::Repeat;
    void MakePixels() const;
    mutable std::vector<uint8_t> pixels_;
    mutable PixelMaker maker_;
    uint64_t version_ = 1;
    mutable std::unique_ptr<GpuTexture> gpu_;
};

} // namespace engine
