/*
 * Stores RGBA bytes on the CPU, paints them late when a maker is set, and counts changes in
 * version_ so the GPU copy can be refreshed. While a maker is pending pixels_ is empty, so code
 * here must run MakePixels, or go through pixels(), before indexing it. Render targets keep no CPU
 * pixels, and the pixel setters leave them unchanged.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/GpuResources.h"

#include <algorithm>

namespace engine {

namespace {
// Adding 0.5 rounds to nearest, as the cast truncates: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
} // namespace

Texture::Texture(int width, int height, std::string name) : name_(std::move(name)) {
    if (width < 1 || height < 1 || width > 8192 || height > 8192) {
        Log::Error("texture {}: size {}x{} out of range; using 1x1", name_, width, height);
        width = height = 1;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
}

Texture::~Texture() {
    if (gpu_) GpuResources::Release(std::move(gpu_));
}

// Built through the normal constructor, so the same size limits apply; the CPU buffer it allocated
// is then given back.
std::shared_ptr<Texture> Texture::CreateRenderTarget(int width, int height, std::string name) {
    auto t = std::make_shared<Texture>(width, height, std::move(name));
    t->renderTarget_ = true;
    t->wrap_ = TextureWrapMode::Clamp;
    t->pixels_.clear();
    t->pixels_.shrink_to_fit();
    return t;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>(1, 1, "White");
        t->SetPixel(0, 0, Colors::white);
        return t;
    }();
    return white;
}

void Texture::SetFilterMode(FilterMode f) {
    filter_ = f;
    ++version_;
}

void Texture::SetWrapMode(TextureWrapMode w) {
    wrap_ = w;
    ++version_;
}

void Texture::SetPixelMaker(PixelMaker make) {
    if (renderTarget_) {
        Log::Warning("texture {}: a render target has no CPU pixels to make", name_);
        return;
    }
    pixels_.clear();
    pixels_.shrink_to_fit();
    maker_ = std::move(make);
    ++version_;
}

// The maker is moved out and cleared before it runs, so it runs once and a pixels() call from
// inside it does not start it again. It receives a zeroed buffer of the right size; if it leaves
// another size, the image becomes blank so that later indexing stays in range.
void Texture::MakePixels() const {
    PixelMaker make = std::move(maker_);
    maker_ = nullptr;
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    make(pixels_);
    if (pixels_.size() != static_cast<size_t>(width_) * height_ * 4) {
        Log::Error("texture {}: its maker left {} bytes for {}x{} RGBA", name_, pixels_.size(), width_, height_);
        pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    }
}

// Writes outside the image are ignored. A pending maker must run first, or it would later paint
// over this edit. The version is left alone, so call Apply() after a batch of edits.
void Texture::SetPixel(int x, int y, const Color& c) {
    if (renderTarget_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (maker_) MakePixels();
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

// Unlike SetPixel, coordinates outside are clamped to the edge: x = -3 reads column 0.
Color Texture::GetPixel(int x, int y) const {
    if (renderTarget_ || width_ == 0) return Colors::clear;
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels()[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
    if (renderTarget_) {
        Log::Warning("texture {}: a render target has no CPU pixels to set", name_);
        return;
    }
    // A wrong byte count changes nothing, not even a pending maker.
    if (rgba.size() != static_cast<size_t>(width_) * height_ * 4) {
        Log::Error("texture {}: {} bytes given for {}x{} RGBA", name_, rgba.size(), width_, height_);
        return;
    }
    pixels_ = std::move(rgba);
    // A maker still pending would overwrite these pixels on the next read.
    maker_ = nullptr;
    ++version_;
}

unsigned Texture::glId() const { return GpuResources::TextureName(*this); }

// The old GPU texture is handed to GpuResources, as in the destructor, before the new one takes
// its place. Const works because gpu_ is mutable.
void Texture::SetGpu(std::unique_ptr<GpuTexture> g) const {
    if (gpu_) GpuResources::Release(std::move(gpu_));
    gpu_ = std::move(g);
}

} // namespace engine
