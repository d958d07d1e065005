#pragma once
#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

class Texture;

enum class SpriteBillboard {
    /// Lies in the object's xy plane, facing its -z.
    None,
    /// Always faces the camera.
    Full,
    /// Turns about world up to face the camera (stands upright).
    Vertical
};

/// A textured quad in the world (markers, arrows, icons over heads). `size` is in world units before
/// the object's scale; `uvRect` picks a part of the texture (x, y, width, height in uv). The colour
/// is per sprite, so sprites of one texture draw in one instanced call.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();
    SpriteRenderer(const SpriteRenderer&) = default;

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    /// Sets the texture; a positive `pixelsPerUnit` also sets `size` from the texture's pixels.
    void SetTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 0.0f);
    const Vec4& uvRect() const { return uvRect_; }
    void SetUVRect(const Vec4& r) { uvRect_ = r; }
    const Vec2& size() const { return size_; }
    void SetSize(const Vec2& s);
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool f) { flipX_ = f; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool f) { flipY_ = f; }
    SpriteBillboard billboard() const { return billboard_; }
    void SetBillboard(SpriteBillboard b) { billboard_ = b; }

    void Collect(DrawList& out, const RenderView& view) override;

protected:
    Bounds ComputeBounds() const override;

private:
    std::shared_ptr<Texture> texture_;
    Vec4 uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
    Vec2 size_{1.0f, 1.0f};
    Color color_{1.0f};
    bool flipX_ = false;
    bool flipY_ = false;
    SpriteBillboard billboard_ = SpriteBillboard::None;
};

} // namespace engine
