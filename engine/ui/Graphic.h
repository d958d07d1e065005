#pragma once
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UiMaterial.h"

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class Shadow;
class UiDrawList;

/// A quad in the graphic's local space (corners bottom-left, top-left, top-right, bottom-right).
struct UiQuad {
    Vec2 p[4];
    Vec2 uv[4];
    Color color;
    uint32_t texture = 0;
    bool fontTexture = false;
};

/// What the canvas walk hands a graphic to draw with.
struct UiEmitContext {
    UiDrawList* list = nullptr;
    /// Local to world (world is screen pixels on screen-space canvases).
    Mat4 matrix{1.0f};
    /// Canvas-group alpha from above.
    float alpha = 1.0f;
    /// Screen pixels per local unit (picks text atlas sizes).
    float pixelScale = 1.0f;
    /// Effects on the graphic's object, or null.
    const Shadow* shadow = nullptr;
    const Shadow* outline = nullptr;
};

/// Base of everything the UI draws: a colour, a raycast-target flag, an optional material and a
/// transition tint (the colour Selectables fade, kept apart from color()).
class Graphic : public UIBehaviour {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    /// Never null: the default material when none is set.
    const UiMaterial* material() const { return material_ ? material_ : UiMaterial::Default(); }
    void SetMaterial(const UiMaterial* m) { material_ = m; }

    /// The transition tint now (it fades over unscaled or scaled time).
    Color tint() const;
    /// Fades the tint to `target` (alpha too when `useAlpha`) over `duration` seconds.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    /// Local-space quads of the graphic.
    virtual void Populate(std::vector<UiQuad>& out) = 0;
    /// Adds the graphic (and its effects) to the draw list.
    virtual void Emit(const UiEmitContext& ctx);
    /// Resizes the rectangle to the content's natural size, if it has one.
    virtual void SetNativeSize() {}
    /// Hit shape in local space; the rectangle by default.
    virtual bool HitTest(Vec2 local) const;

    UiRole uiRole() const override { return UiRole::Graphic; }
    Canvas* canvas() const;

protected:
    /// Transforms `quads` and adds them with an offset and, for effects, a replacement colour.
    void EmitQuads(const UiEmitContext& ctx, const std::vector<UiQuad>& quads, Vec2 offset,
                   const Shadow* effect) const;
    static std::vector<UiQuad>& Scratch();

private:
    Color color_{1, 1, 1, 1};
    bool raycastTarget_ = true;
    const UiMaterial* material_ = nullptr;
    Color tintFrom_{1, 1, 1, 1};
    Color tintTo_{1, 1, 1, 1};
    float fadeStart_ = 0;
    float fadeDuration_ = 0;
    bool fadeUnscaled_ = true;
};

} // namespace engine
