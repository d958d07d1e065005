#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace engine {

/// A sprite or a plain colour in the rectangle.
/// Simple stretches the sprite (or fits it, with preserveAspect); Sliced keeps the sprite's borders
/// at their size and stretches the middle; Filled shows fillAmount of it, cut horizontally,
/// vertically or radially (a clock hand sweeping 360 degrees).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// fillOrigin values: horizontal Left 0 / Right 1, vertical Bottom 0 / Top 1, radial Bottom 0,
    /// Right 1, Top 2, Left 3.
    enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr s) { sprite_ = std::move(s); }
    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    /// [0, 1].
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool v) { fillCenter_ = v; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }
    /// Scales sliced borders: 2 draws them at half size.
    float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void SetPixelsPerUnitMultiplier(float m);

    void SetNativeSize() override;
    void Populate(std::vector<UiQuad>& out) override;
    bool GetLayoutProperties(int axis, LayoutProps& out) const override;

private:
    Rect DrawRect() const;
    void Quad(std::vector<UiQuad>& out, Rect r, Vec4 uv) const;
    void Sliced(std::vector<UiQuad>& out, Rect r) const;
    void Filled(std::vector<UiQuad>& out, Rect r) const;
    void Radial(std::vector<UiQuad>& out, Rect r) const;
    const Sprite& ActiveSprite() const;
    float UnitsPerPixel() const;

    SpritePtr sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool fillCenter_ = true;
    bool preserveAspect_ = false;
    float ppuMultiplier_ = 1.0f;
};

} // namespace engine
