/*
 * Turns a graphic's local quads into coloured world-space quads in the draw list. Emit asks the
 * subclass for its quads once, then passes them through EmitQuads again for every shadow or
 * outline copy. The final colour is the quad's own, or the effect's, multiplied by the transition
 * tint and the canvas-group alpha.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {
float Clock(bool unscaled) { return unscaled ? Time::unscaledTime() : Time::time(); }
} // namespace

// Computed from the clock on demand, so no per-frame update is needed. Fading alpha from 1 to 0
// over 0.2 seconds gives 0.75 after 0.05.
Color Graphic::tint() const {
    if (fadeDuration_ <= 0.0f) return tintTo_;
    float t = Mathf::Clamp01((Clock(fadeUnscaled_) - fadeStart_) / fadeDuration_);
    return tintFrom_ + (tintTo_ - tintFrom_) * t;
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Read before the fields change, so a fade that interrupts another continues from the colour
    // showing now instead of jumping.
    Color now = tint();
    Color to = useAlpha ? target : Color(target.r, target.g, target.b, now.a);
    tintFrom_ = now;
    tintTo_ = to;
    fadeUnscaled_ = ignoreTimeScale;
    fadeStart_ = Clock(ignoreTimeScale);
    fadeDuration_ = duration > 0.0f ? duration : 0.0f;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color t = tint();
    t.a = alpha;
    CrossFadeColor(t, duration, ignoreTimeScale, true);
}

bool Graphic::HitTest(Vec2 local) const { return rectTransform()->rect().Contains(local); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

// One buffer reused by all graphics to avoid allocating per draw; its contents last only until the
// next Emit.
std::vector<UiQuad>& Graphic::Scratch() {
    static std::vector<UiQuad> scratch;
    return scratch;
}

void Graphic::EmitQuads(const UiEmitContext& ctx, const std::vector<UiQuad>& quads, Vec2 offset,
                        const Shadow* effect) const {
    const Mat4& m = ctx.matrix;
    // The matrix columns for the x axis, y axis and origin; the z axis drops out because quads are
    // flat.
    const Vec3 ax(m[0]), ay(m[1]), o(m[3]);
    Color t = tint();
    bool gray = material()->grayscale;
    for (const UiQuad& q : quads) {
        Color c = q.color;
        if (effect) {
            Color e = effect->effectColor();
            // The effect replaces the colour but can follow the quad's alpha: 0.5 over a
            // half-transparent quad gives 0.25.
            c = {e.r, e.g, e.b, e.a * (effect->useGraphicAlpha() ? c.a : 1.0f)};
        }
        c *= t;
        c.a *= ctx.alpha;
        Vec3 p[4];
        for (int i = 0; i < 4; ++i) p[i] = o + ax * (q.p[i].x + offset.x) + ay * (q.p[i].y + offset.y);
        ctx.list->AddQuad(p, q.uv, UiDrawList::PackColor(c), q.texture, q.fontTexture, gray);
    }
}

void Graphic::Emit(const UiEmitContext& ctx) {
    std::vector<UiQuad>& quads = Scratch();
    quads.clear();
    Populate(quads);
    // Effects go into the list before the graphic so that it covers them.
    if (const Shadow* s = ctx.shadow) EmitQuads(ctx, quads, s->effectDistance(), s);
    if (const Shadow* s = ctx.outline) {
        Vec2 d = s->effectDistance();
        // An outline is four copies, one shifted towards each diagonal.
        for (Vec2 k : {Vec2(d.x, d.y), Vec2(-d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, -d.y)}) EmitQuads(ctx, quads, k, s);
    }
    EmitQuads(ctx, quads, {0, 0}, nullptr);
}

} // namespace engine
