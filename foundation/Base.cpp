/*
 * Each generic colour or fade call looks up components with GetComponent and passes the first one
 * found to a typed overload or that component's own accessor. Lookups run on every call and
 * nothing is cached, so components added or removed later are picked up. Positions split on a
 * RectTransform, while rotation and scale go to the transform for either kind of object.
 * Single-axis setters read the whole vector, replace one part and write it back through a virtual
 * full setter, so an override of that setter sees these writes too.
 */
#include "foundation/Base.h"

#include "foundation/Material_Color.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Nimbrel {

using namespace engine;

namespace {
// Mesh renderer colours follow the game's material convention: "_BaseColor", written opaque.
constexpr const char* kBaseColor = "_BaseColor";

// Keeps red, green and blue and replaces only the alpha. It dereferences `g` unchecked, so callers
// test for null first.
template <typename G> void SetAlpha(G* g, float fade) {
    Color c = g->color();
    c.a = fade;
    g->SetColor(c);
}
} // namespace

bool Base::IsUI() const { return GetComponent<RectTransform>() != nullptr; }

// ---- colour ----

Color Base::GetColor() {
    // Text is probed first here but fourth in SetColor, so an object with both a text and an image
    // reads the text's colour and writes the image's.
    if (auto* t = GetComponent<Text>()) return t->color();
    if (auto* c = GetComponent<Camera>()) return c->backgroundColor();
    if (auto* i = GetComponent<Image>()) return i->color();
    if (auto* s = GetComponent<SpriteRenderer>()) return s->color();
    if (auto* m = GetComponent<MeshRenderer>()) return m->material()->GetColor(kBaseColor);
    return Colors::black;
}

void Base::SetColor(const Color& color) {
    // Forwards to the typed virtual overloads, so a subclass that overrides one of them also
    // changes what this call does.
    if (auto* s = GetComponent<SpriteRenderer>()) return SetColor(s, color);
    if (auto* i = GetComponent<Image>()) return SetColor(i, color);
    if (auto* m = GetComponent<MeshRenderer>()) return SetColor(m, color);
    if (auto* t = GetComponent<Text>()) return SetColor(t, color);
    if (auto* c = GetComponent<Camera>()) return SetColor(c, color);
}

// The typed colour and fade setters accept null and then do nothing, so a caller can pass a lookup
// result unchecked.
void Base::SetColor(Camera* camera, const Color& color) {
    if (camera) camera->SetBackgroundColor(color);
}
void Base::SetColor(SpriteRenderer* sprite, const Color& color) {
    if (sprite) sprite->SetColor(color);
}
void Base::SetColor(Image* image, const Color& color) {
    if (image) image->SetColor(color);
}
void Base::SetColor(MeshRenderer* renderer, const Color& color) {
    // Writes the colour opaque, so a mesh's earlier fade is lost: call SetFade after SetColor, not
    // before.
    if (renderer) Material_Color::SetColor(renderer->material().get(), color);
}
void Base::SetColor(Text* text, const Color& color) {
    if (text) text->SetColor(color);
}

void Base::SetEmissionColor(const Color& color) {
    if (auto* m = GetComponent<MeshRenderer>()) Material_Color::SetEmissionColor(m->material().get(), color);
}

// ---- alpha ----

float Base::GetFade() {
    if (auto* s = GetComponent<SpriteRenderer>()) return GetFade(s);
    if (auto* i = GetComponent<Image>()) return GetFade(i);
    if (auto* m = GetComponent<MeshRenderer>()) return GetFade(m);
    // Reached only without a sprite, image or mesh, whereas SetFade tries the group first.
    if (auto* g = GetComponent<CanvasGroup>()) return GetFade(g);
    if (auto* t = GetComponent<Text>()) return GetFade(t);
    return 0.0f;
}

// A null component gives 0, the same value the probe returns when it finds none.
float Base::GetFade(SpriteRenderer* sprite) { return sprite ? sprite->color().a : 0.0f; }
float Base::GetFade(Image* image) { return image ? image->color().a : 0.0f; }
float Base::GetFade(Text* text) { return text ? text->color().a : 0.0f; }
float Base::GetFade(MeshRenderer* renderer) { return renderer ? renderer->material()->GetColor(kBaseColor).a : 0.0f; }
float Base::GetFade(CanvasGroup* group) { return group ? group->alpha() : 0.0f; }

void Base::SetFade(float fade) {
    // With both a group and an image on the object, only the group's alpha changes and the image
    // keeps its own.
    if (auto* g = GetComponent<CanvasGroup>()) return SetFade(g, fade);
    if (auto* s = GetComponent<SpriteRenderer>()) return SetFade(s, fade);
    if (auto* i = GetComponent<Image>()) return SetFade(i, fade);
    if (auto* m = GetComponent<MeshRenderer>()) return SetFade(m, fade);
    if (auto* t = GetComponent<Text>()) return SetFade(t, fade);
}

void Base::SetFade(SpriteRenderer* sprite, float fade) {
    if (sprite) SetAlpha(sprite, fade);
}
void Base::SetFade(Image* image, float fade) {
    if (image) SetAlpha(image, fade);
}
void Base::SetFade(Text* text, float fade) {
    if (text) SetAlpha(text, fade);
}
void Base::SetFade(MeshRenderer* renderer, float fade) {
    if (!renderer) return;
    // Goes to the material directly, because the Material_Color helper used by SetColor would
    // write the alpha as 1.
    Material* m = renderer->material().get();
    Color c = m->GetColor(kBaseColor);
    c.a = fade;
    m->SetColor(kBaseColor, c);
}
void Base::SetFade(CanvasGroup* group, float fade) {
    if (group) group->SetAlpha(fade);
}

// ---- position ----

Vec3 Base::GetPosition() {
    // The anchored position has only x and y, so z is filled with 0 here.
    if (auto* r = GetComponent<RectTransform>()) return Vec3(r->anchoredPosition(), 0.0f);
    return transform()->localPosition();
}
float Base::GetPositionX() { return GetPosition().x; }
float Base::GetPositionY() { return GetPosition().y; }
// Bypasses GetPosition, which reports z as 0 for UI elements and would hide their real depth.
float Base::GetPositionZ() { return transform()->localPosition().z; }
// Use this rather than GetPosition when the result is written back, or a UI element would lose its
// z.
Vec3 Base::CurrentPosition() { return {GetPositionX(), GetPositionY(), GetPositionZ()}; }

void Base::SetPosition(const Vec3& position) {
    if (auto* r = GetComponent<RectTransform>())
        r->SetAnchoredPosition3D(position);
    else
        transform()->SetLocalPosition(position);
}
void Base::SetPosition(float x, float y, float z) { SetPosition(Vec3(x, y, z)); }
// Fills in the current z: on an object with z 5, SetPosition(1, 2) writes (1, 2, 5).
void Base::SetPosition(float x, float y) { SetPosition(Vec3(x, y, GetPositionZ())); }
void Base::SetPosition(const Vec2& position) { SetPosition(position.x, position.y); }
void Base::SetPositionX(float x) {
    // A UI element anchored at (10, 20) with local z 5 gives (10, 20, 5), so SetPositionX(30)
    // writes (30, 20, 5).
    Vec3 p = CurrentPosition();
    p.x = x;
    SetPosition(p);
}
void Base::SetPositionY(float y) {
    Vec3 p = CurrentPosition();
    p.y = y;
    SetPosition(p);
}
void Base::SetPositionZ(float z) {
    Vec3 p = CurrentPosition();
    p.z = z;
    SetPosition(p);
}

// ---- fill ----

float Base::GetProgress() {
    auto* i = GetComponent<Image>();
    return i ? i->fillAmount() : 0.0f;
}
void Base::SetProgress(float value) {
    if (auto* i = GetComponent<Image>()) i->SetFillAmount(value);
}

// ---- rotation ----

Vec3 Base::GetRotation() { return transform()->localEulerAngles(); }
float Base::GetRotationX() { return GetRotation().x; }
float Base::GetRotationY() { return GetRotation().y; }
float Base::GetRotationZ() { return GetRotation().z; }
// GetRotation reads local angles, so a value taken from it belongs here with `isWorld` false.
void Base::SetRotation(const Vec3& rotation, bool isWorld) {
    if (isWorld)
        transform()->SetEulerAngles(rotation);
    else
        transform()->SetLocalEulerAngles(rotation);
}
void Base::SetRotation(float x, float y, float z) { SetRotation(Vec3(x, y, z), false); }
void Base::SetRotation(float rotation) { SetRotation(0.0f, 0.0f, rotation); }
void Base::SetRotationX(float x) {
    // The other two angles are read back first: from (10, 20, 30), SetRotationX(90) writes (90,
    // 20, 30).
    Vec3 r = GetRotation();
    SetRotation(x, r.y, r.z);
}
void Base::SetRotationY(float y) {
    Vec3 r = GetRotation();
    SetRotation(r.x, y, r.z);
}
void Base::SetRotationZ(float z) {
    Vec3 r = GetRotation();
    SetRotation(r.x, r.y, z);
}

// ---- scale ----

float Base::GetScale() { return GetScaleX(); }
float Base::GetScaleX() { return transform()->localScale().x; }
float Base::GetScaleY() { return transform()->localScale().y; }
float Base::GetScaleZ() { return transform()->localScale().z; }
// Sets all three axes alike: 2 becomes (2, 2, 2).
void Base::SetScale(float scale) { SetScale(Vec3(scale)); }
void Base::SetScale(float x, float y, float z) { SetScale(Vec3(x, y, z)); }
void Base::SetScale(const Vec3& scale) { transform()->SetLocalScale(scale); }
void Base::SetScaleX(float x) {
    Vec3 s = transform()->localScale();
    s.x = x;
    SetScale(s);
}
void Base::SetScaleY(float y) {
    Vec3 s = transform()->localScale();
    s.y = y;
    SetScale(s);
}
void Base::SetScaleZ(float z) {
    Vec3 s = transform()->localScale();
    s.z = z;
    SetScale(s);
}

// ---- flips ----

bool Base::GetFlipX() {
    auto* s = GetComponent<SpriteRenderer>();
    // Without a sprite renderer the test stops at the null pointer and gives false.
    return s && s->flipX();
}
bool Base::GetFlipY() {
    auto* s = GetComponent<SpriteRenderer>();
    return s && s->flipY();
}
void Base::SetFlipX(bool state) {
    if (auto* s = GetComponent<SpriteRenderer>()) s->SetFlipX(state);
}
void Base::SetFlipY(bool state) {
    if (auto* s = GetComponent<SpriteRenderer>()) s->SetFlipY(state);
}

} // namespace Nimbrel
