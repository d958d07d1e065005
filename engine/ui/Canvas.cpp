/*
 * Sizes screen-space canvases to the window and converts between screen points and world space.
 * FitScreen does the layout, and runs on creation, on enabling and on a change of mode. Nested
 * canvases take scale and space from the topmost enabled canvas, found by walking up the parents.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace engine {

namespace {
// Grows with each enabling, so a canvas switched off and on again counts as the newest.
uint64_t g_enableCounter = 0;
bool ScreenSpace(RenderMode m) { return m != RenderMode::WorldSpace; }
} // namespace

Canvas* Canvas::Create(std::string_view name, int sortingOrder, RenderMode mode) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    auto* c = go->AddComponent<Canvas>();
    c->mode_ = mode;
    c->sortingOrder_ = sortingOrder;
    // The whole portrait reference stays on screen: wider windows gain room at the sides.
    go->AddComponent<CanvasScaler>()->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    // The mode and the scaler were set after the canvas was added, and the size depends on both.
    c->FitScreen(Screen::width(), Screen::height());
    return c;
}

void Canvas::SetRenderMode(RenderMode mode) {
    mode_ = mode;
    // Does nothing for world space, so a canvas switched to it keeps its last rectangle and scale.
    FitScreen(Screen::width(), Screen::height());
}

float Canvas::scaleFactor() const {
    if (!ScreenSpace(mode_)) return 1.0f;
    if (!isRootCanvas()) {
        Canvas* root = rootCanvas();
        return root && root != this ? root->scaleFactor() : 1.0f;
    }
    auto* scaler = GetComponent<CanvasScaler>();
    return scaler ? scaler->ComputeScale(Screen::width(), Screen::height()) : 1.0f;
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

// Does not stop at the first canvas found: the topmost enabled one wins. Without any above, it is
// this canvas, never null.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

const Mat4& Canvas::modelMatrix() const { return transform()->localToWorldMatrix(); }

void Canvas::FitScreen(int width, int height) {
    if (!ScreenSpace(mode_) || !isRootCanvas() || width <= 0 || height <= 0) return;
    auto* rt = rectTransform();
    if (!rt) return;
    float s = scaleFactor();
    // At 540 x 960 pixels and factor 0.5 the rectangle is 1080 x 1920 units, scaled by 0.5 and
    // centred at (270, 480). Each setter below runs only when its value differs, so refitting to
    // the same size changes nothing.
    Vec2 size(static_cast<float>(width) / s, static_cast<float>(height) / s);
    if (rt->anchorMin() != Vec2(0) || rt->anchorMax() != Vec2(0)) rt->SetAnchors({0, 0}, {0, 0});
    if (rt->pivot() != Vec2(0.5f)) rt->SetPivot({0.5f, 0.5f});
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
    Vec2 center(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    if (rt->anchoredPosition() != center) rt->SetAnchoredPosition(center);
    if (transform()->localScale() != Vec3(s)) transform()->SetLocalScale(Vec3(s));
}

bool Canvas::ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const {
    if (ScreenSpace(rootCanvas()->mode_)) {
        // World units are pixels here, so the ray starts far back on z at the same x and y.
        origin = {screen.x, screen.y, -1e5f};
        direction = {0, 0, 1};
        return true;
    }
    Mat4 vp;
    if (!UiSystem::GetWorldViewProjection(vp)) return false;
    Mat4 inv = glm::inverse(vp);
    // Maps pixels to -1..1: x 270 on a 1080 wide screen gives -0.5.
    Vec2 ndc(screen.x / static_cast<float>(Screen::width()) * 2.0f - 1.0f,
             screen.y / static_cast<float>(Screen::height()) * 2.0f - 1.0f);
    // The same point on the near and far planes; after division by w they give the ray's start and
    // direction.
    Vec4 n = inv * Vec4(ndc, -1.0f, 1.0f), f = inv * Vec4(ndc, 1.0f, 1.0f);
    if (n.w == 0.0f || f.w == 0.0f) return false;
    origin = Vec3(n) / n.w;
    direction = glm::normalize(Vec3(f) / f.w - origin);
    return true;
}

Vec2 Canvas::WorldToScreenPoint(Vec3 world) const {
    if (ScreenSpace(rootCanvas()->mode_)) return Vec2(world);
    Mat4 vp;
    if (!UiSystem::GetWorldViewProjection(vp)) return Vec2(world);
    Vec4 c = vp * Vec4(world, 1.0f);
    // Such a point has no projection; the result lies far off screen instead of dividing by zero.
    if (c.w == 0.0f) return Vec2(-1e9f);
    Vec2 ndc = Vec2(c) / c.w;
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(Screen::height())};
}

void Canvas::OnEnable() {
    // Numbered before registering, so UiSystem receives the canvas with its new order.
    enableOrder_ = ++g_enableCounter;
    UiSystem::Register(this);
    FitScreen(Screen::width(), Screen::height());
}

void Canvas::OnDisable() { UiSystem::Unregister(this); }

} // namespace engine
