/*
 * Builds the quads of a sprite drawn whole, in nine slices or partly filled. Populate fits the
 * drawing rectangle first, then hands it to the builder for the type, and these end in Quad except
 * for the radial fan, which writes its own. Without a sprite a plain white one is used for
 * drawing, while the layout size and native size are left alone.
 */
#include "engine/ui/Image.h"

#include "engine/core/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSprites.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const Sprite& Blank() {
    static const Sprite s;
    return s;
}
} // namespace

void Image::SetFillAmount(float f) { fillAmount_ = Mathf::Clamp01(f); }

void Image::SetPixelsPerUnitMultiplier(float m) { ppuMultiplier_ = std::max(m, 0.01f); }

const Sprite& Image::ActiveSprite() const {
    if (sprite_) return *sprite_;
    // Asked for again on each call until it exists, so an image drawn early is not stuck with the
    // blank sprite.
    static SpritePtr white;
    if (!white) white = UiSprites::White();
    return white ? *white : Blank();
}

// The reference is 100 pixels per unit: a sprite at 200 gives 0.5, so a 32-pixel border is 16
// units wide. The multiplier's lower limit of 0.01 keeps it from dividing by zero.
float Image::UnitsPerPixel() const {
    float ppu = sprite_ ? sprite_->pixelsPerUnit : 100.0f;
    return 100.0f / (ppu * ppuMultiplier_);
}

// Shrinks the longer side to keep the sprite's proportions and shares the spare room out by the
// pivot. A square sprite in a 200 x 100 rectangle becomes 100 wide, moved 50 right with a centred
// pivot and not at all with a pivot of 0.
Rect Image::DrawRect() const {
    RectTransform* rt = rectTransform();
    Rect r = rt->rect();
    if (!preserveAspect_ || !sprite_ || sprite_->size.x <= 0 || sprite_->size.y <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    float spriteRatio = sprite_->size.x / sprite_->size.y, rectRatio = r.width / r.height;
    Vec2 pivot = rt->pivot();
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::Quad(std::vector<UiQuad>& out, Rect r, Vec4 uv) const {
    // Drops empty pieces, which lets Sliced pass collapsed slices without checking them.
    if (r.width <= 0 || r.height <= 0) return;
    UiQuad q;
    q.p[0] = {r.xMin(), r.yMin()}, q.p[1] = {r.xMin(), r.yMax()}, q.p[2] = {r.xMax(), r.yMax()},
    q.p[3] = {r.xMax(), r.yMin()};
    q.uv[0] = {uv.x, uv.y}, q.uv[1] = {uv.x, uv.w}, q.uv[2] = {uv.z, uv.w}, q.uv[3] = {uv.z, uv.y};
    q.color = color();
    q.texture = ActiveSprite().texture;
    out.push_back(q);
}

// Cuts the rectangle into a 3 x 3 grid: corners keep their size, edges stretch one way and the
// centre both. Borders are ordered left, bottom, right, top.
void Image::Sliced(std::vector<UiQuad>& out, Rect r) const {
    const Sprite& s = ActiveSprite();
    if (!s.hasBorder() || s.size.x <= 0 || s.size.y <= 0) {
        Quad(out, r, s.uv);
        return;
    }
    // Borders in local units, shrunk together when the rectangle is smaller than both.
    float k = UnitsPerPixel();
    Vec4 b = s.border * k;
    // Two borders of 20 in a width of 30 are scaled by 0.75 to 15 each, so they meet instead of
    // crossing and the middle column vanishes.
    if (b.x + b.z > r.width && b.x + b.z > 0) {
        float f = r.width / (b.x + b.z);
        b.x *= f, b.z *= f;
    }
    if (b.y + b.w > r.height && b.y + b.w > 0) {
        float f = r.height / (b.y + b.w);
        b.y *= f, b.w *= f;
    }
    float du = (s.uv.z - s.uv.x) / s.size.x, dv = (s.uv.w - s.uv.y) / s.size.y;
    const float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
    // Texture cuts use the unshrunk pixel border, so small rectangles squeeze the corners rather
    // than crop them.
    const float us[4] = {s.uv.x, s.uv.x + s.border.x * du, s.uv.z - s.border.z * du, s.uv.z};
    const float vs[4] = {s.uv.y, s.uv.y + s.border.y * dv, s.uv.w - s.border.w * dv, s.uv.w};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter_) continue;
            Quad(out, Rect::MinMax({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}), {us[i], vs[j], us[i + 1], vs[j + 1]});
        }
}

void Image::Filled(std::vector<UiQuad>& out, Rect r) const {
    const Sprite& s = ActiveSprite();
    float f = fillAmount_;
    if (f <= 0.0f) return;
    Vec4 uv = s.uv;
    if (fillMethod_ == FillMethod::Radial360) {
        if (f >= 1.0f) Quad(out, r, uv);
        else Radial(out, r);
        return;
    }
    int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
    // References into the local rectangle and uv let the same steps below serve both axes.
    float& lo = axis == 0 ? r.x : r.y;
    float& len = axis == 0 ? r.width : r.height;
    float& u0 = axis == 0 ? uv.x : uv.y;
    float& u1 = axis == 0 ? uv.z : uv.w;
    f = std::min(f, 1.0f);
    if (s.hasBorder()) {
        // A sliced sprite (a rounded bar) fills as a shorter bar with the same rounded ends,
        // instead of a squeezed copy of the whole sprite.
        if (fillOrigin_ == 1) lo += len * (1.0f - f);
        len *= f;
        Sliced(out, r);
        return;
    }
    if (fillOrigin_ == 1) { // right or top
        // The texture is cut along with the rectangle, so the sprite is revealed and not squeezed.
        // At 0.25 from the right, the bar starts 75% along and u0 moves to 75% of the sprite's
        // span.
        lo += len * (1.0f - f);
        u0 = u1 - (u1 - u0) * f;
    } else {
        u1 = u0 + (u1 - u0) * f;
    }
    len *= f;
    Quad(out, r, uv);
}

// Covers the swept angle with a fan of triangles from the centre, adding a point at each corner
// passed so the edge follows the rectangle. Half a clockwise turn from the bottom passes the
// bottom-left and top-left corners and ends at the top: three triangles over the left half.
void Image::Radial(std::vector<UiQuad>& out, Rect r) const {
    const Sprite& s = ActiveSprite();
    constexpr float kTwoPi = 2.0f * Mathf::PI;
    // In a square [-1, 1]^2 mapped onto the rectangle; angles count counter-clockwise from +x.
    const float starts[4] = {-0.5f * Mathf::PI, 0.0f, 0.5f * Mathf::PI, Mathf::PI};
    float a0 = starts[std::clamp(fillOrigin_, 0, 3)];
    float dir = fillClockwise_ ? -1.0f : 1.0f;
    float sweep = fillAmount_ * kTwoPi;
    // Dividing by the larger component pushes a direction out to the square's edge; 45 degrees
    // gives (1, 1).
    auto onSquare = [](float a) {
        Vec2 d(std::cos(a), std::sin(a));
        return d / std::max(std::fabs(d.x), std::fabs(d.y));
    };
    // Room for the start, at most four corners and the end.
    Vec2 pts[6];
    int n = 0;
    pts[n++] = onSquare(a0);
    float corners[4];
    int nc = 0;
    for (int k = 0; k < 4; ++k) {
        float ca = Mathf::PI * (0.25f + 0.5f * static_cast<float>(k));
        // The angle from the start to this corner in the fill direction; the added turns make it
        // positive, since fmod keeps the sign of its input.
        float d = std::fmod((ca - a0) * dir + 4.0f * kTwoPi, kTwoPi);
        if (d > 0.0f && d < sweep) corners[nc++] = d;
    }
    // Corners were gathered counter-clockwise from the top right, but the fan needs them in the
    // order the sweep meets them.
    for (int a = 1; a < nc; ++a) // at most four: insertion sort
        for (int b = a; b > 0 && corners[b - 1] > corners[b]; --b) std::swap(corners[b - 1], corners[b]);
    for (int k = 0; k < nc; ++k) pts[n++] = onSquare(a0 + dir * corners[k]);
    pts[n++] = onSquare(a0 + dir * sweep);
    auto place = [&](Vec2 q, Vec2& pos, Vec2& uv) {
        Vec2 t = (q + Vec2(1.0f)) * 0.5f;
        pos = {r.x + t.x * r.width, r.y + t.y * r.height};
        uv = {s.uv.x + t.x * (s.uv.z - s.uv.x), s.uv.y + t.y * (s.uv.w - s.uv.y)};
    };
    for (int k = 0; k + 1 < n; ++k) {
        UiQuad q;
        place({0, 0}, q.p[0], q.uv[0]);
        place(pts[k], q.p[1], q.uv[1]);
        place(pts[k + 1], q.p[2], q.uv[2]);
        // Repeating the third corner folds the quad into a triangle.
        q.p[3] = q.p[2];
        q.uv[3] = q.uv[2];
        q.color = color();
        q.texture = s.texture;
        out.push_back(q);
    }
}

void Image::Populate(std::vector<UiQuad>& out) {
    Rect r = DrawRect();
    switch (type_) {
    case Type::Simple: Quad(out, r, ActiveSprite().uv); break;
    case Type::Sliced: Sliced(out, r); break;
    case Type::Filled: Filled(out, r); break;
    }
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    RectTransform* rt = rectTransform();
    rt->SetSizeWithCurrentAnchors(0, sprite_->size.x * UnitsPerPixel());
    rt->SetSizeWithCurrentAnchors(1, sprite_->size.y * UnitsPerPixel());
}

// Returns false without a sprite and leaves the output untouched. A sliced image asks for at least
// its two borders, the size below which Sliced starts shrinking them; other types can go down to
// 0.
bool Image::GetLayoutProperties(int axis, LayoutProps& out) const {
    if (!sprite_) return false;
    float k = UnitsPerPixel();
    out.preferred = sprite_->size[axis] * k;
    out.min = type_ == Type::Sliced ? (axis == 0 ? sprite_->border.x + sprite_->border.z
                                                 : sprite_->border.y + sprite_->border.w) * k
                                    : 0.0f;
    return true;
}

} // namespace engine
