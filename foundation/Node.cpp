/*
 * Gives game classes one set of calls for the components on their object, such as camera,
 * renderers, UI image, rigidbody and trail. The calls look their component up afresh and, when it
 * is absent, do nothing or return a zero or false value, so one class serves objects of very
 * different make-up. Narrow forms funnel into a few general ones, as the single-axis velocity
 * setters do into the vector one. Pausing and resuming walk down the hierarchy and rely on the
 * isPaused flag to handle a node once.
 */
#include "foundation/Node.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/IconCache.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSprites.h"

namespace Nimbrel {

using engine::Vec2;
using engine::Vec3;

namespace {
// All three SetSprite forms return early on this name, leaving the current picture in place.
constexpr std::string_view kIgnoredSprite = "white-square";
constexpr const char* kBaseMap = "_BaseMap";
} // namespace

// A node switched off while paused starts afresh, since a stale flag would make the next Pause
// return early.
void Node::OnEnable() { isPaused = false; }
void Node::OnDisable() { StopTweens(true, false); }

void Node::Activate() { gameObject()->SetActive(true); }
void Node::Deactivate() { gameObject()->SetActive(false); }

void Node::SetField(float value) {
    if (auto* c = GetComponent<engine::Camera>()) c->SetFieldOfView(value);
}
float Node::GetField() {
    auto* c = GetComponent<engine::Camera>();
    return c ? c->fieldOfView() : 0.0f;
}
void Node::SetRenderTexture(std::shared_ptr<engine::Texture> texture) {
    if (auto* c = GetComponent<engine::Camera>()) c->SetTargetTexture(std::move(texture));
}

void Node::ShowInHierarchy() {}
void Node::HideInHierarchy() {}

void Node::SetMaterial(std::shared_ptr<engine::Material> material) {
    if (auto* s = GetComponent<engine::SpriteRenderer>()) s->SetSharedMaterial(std::move(material));
}
void Node::SetMaterial(const engine::UiMaterial* material) {
    if (auto* i = GetComponent<engine::Image>()) i->SetMaterial(material);
}

void Node::SetMesh(std::shared_ptr<engine::Mesh> mesh) {
    if (auto* f = GetComponent<engine::MeshFilter>()) f->SetSharedMesh(std::move(mesh));
}

// Looks one level up only: a parent object without a Node gives null even if a grandparent has
// one.
Node* Node::GetParent() {
    engine::Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<Node>() : nullptr;
}

void Node::SetParent(Node* parent, bool position) {
    transform()->SetParent(parent ? parent->transform() : nullptr, position);
}

void Node::SetLayer(int layer) { gameObject()->SetLayer(layer); }

void Node::SetSprite(const engine::SpritePtr& sprite) {
    if (!sprite || sprite->name == kIgnoredSprite) return;
    if (auto* s = GetComponent<engine::SpriteRenderer>()) {
        // A UI sprite names a GL texture, not an engine texture: the renderer keeps its texture
        // and takes the sprite's region.
        const engine::Vec4& uv = sprite->uv;
        // The sprite's uv holds two corners, while the renderer takes origin and extent: (0.25,
        // 0.5, 0.5, 1) becomes {0.25, 0.5, 0.25, 0.5}.
        s->SetUVRect({uv.x, uv.y, uv.z - uv.x, uv.w - uv.y});
        // A sprite of 200 by 100 pixels at 100 pixels per unit becomes 2 by 1 units. Without a
        // positive density the division makes no sense, so the old size stays.
        if (sprite->pixelsPerUnit > 0.0f) s->SetSize(sprite->size / sprite->pixelsPerUnit);
    }
    if (auto* i = GetComponent<engine::Image>()) i->SetSprite(sprite);
}

void Node::SetSprite(const std::shared_ptr<engine::Texture>& texture) {
    if (!texture || texture->name() == kIgnoredSprite) return;
    if (auto* s = GetComponent<engine::SpriteRenderer>()) {
        s->SetTexture(texture);
        // Resets the region left by an earlier sprite, which would otherwise crop the new texture.
        s->SetUVRect({0.0f, 0.0f, 1.0f, 1.0f});
    }
    if (auto* i = GetComponent<engine::Image>())
        i->SetSprite(engine::Sprite::Create(texture->glId(), Vec2(texture->width(), texture->height()),
                                            {0, 0, 1, 1}, {0, 0, 0, 0}, 100.0f, texture->name()));
}

void Node::SetSprite(std::string_view path) {
    if (path == kIgnoredSprite) return;
    std::string key(path);
    // The icon cache is asked first, so an icon hides a toolkit sprite of the same name.
    if (engine::IconCache::Has(key)) return SetSprite(engine::IconCache::Get(key, nullptr));
    SetSprite(engine::UiSprites::Get(path)); // logs an unknown name
}

void Node::SetTexture(std::shared_ptr<engine::Texture> texture) {
    if (auto* m = GetComponent<engine::MeshRenderer>()) m->material()->SetTexture(kBaseMap, std::move(texture));
}

void Node::SetTexture(std::string_view path) {
    std::string key(path);
    if (!engine::IconCache::Has(key)) {
        engine::Log::Warning("Node {}: no texture \"{}\"", gameObject()->name(), key);
        return;
    }
    SetTexture(engine::IconCache::Get(key, nullptr));
}

std::string Node::GetName() { return gameObject()->name(); }
void Node::SetName(std::string_view name) { gameObject()->SetName(name); }

void Node::Pause() {
    if (isPaused) return;
    // The flag goes up before the descent. Each child walks its own subtree as well, and a node
    // already marked returns at once, so a grandchild reached by two routes pauses its sequences
    // only once.
    isPaused = true;
    PauseTweens();
    // Descendants first collected: a pause handler may change the hierarchy.
    for (Node* n : GetComponentsInChildren<Node>())
        if (n != this && n->isActiveAndEnabled()) n->Pause();
}

// A child paused on its own before this node is resumed along with the rest, since one flag cannot
// tell the two cases apart.
void Node::Resume() {
    if (!isPaused) return;
    isPaused = false;
    ResumeTweens();
    for (Node* n : GetComponentsInChildren<Node>())
        if (n != this && n->isActiveAndEnabled()) n->Resume();
}

// ---- physics body ----

Vec3 Node::GetVelocity() {
    auto* b = GetComponent<engine::Rigidbody>();
    return b ? b->velocity() : Vec3(0.0f);
}
float Node::GetVelocityX() { return GetVelocity().x; }
float Node::GetVelocityY() { return GetVelocity().y; }
float Node::GetVelocityZ() { return GetVelocity().z; }
void Node::SetVelocity(const Vec3& velocity) {
    if (auto* b = GetComponent<engine::Rigidbody>()) b->SetVelocity(velocity);
}
void Node::SetVelocity(float x, float y, float z) { SetVelocity(Vec3(x, y, z)); }
void Node::SetVelocity(float x, float y) { SetVelocity(x, y, GetVelocityZ()); }
// The single-axis setters read the whole vector back first, so the other two axes keep their
// current speed.
void Node::SetVelocityX(float x) {
    Vec3 v = GetVelocity();
    SetVelocity(x, v.y, v.z);
}
void Node::SetVelocityY(float y) {
    Vec3 v = GetVelocity();
    SetVelocity(v.x, y, v.z);
}
void Node::SetVelocityZ(float z) {
    Vec3 v = GetVelocity();
    SetVelocity(v.x, v.y, z);
}

Vec3 Node::GetAngularVelocity() {
    auto* b = GetComponent<engine::Rigidbody>();
    return b ? b->angularVelocity() : Vec3(0.0f);
}
void Node::SetAngularVelocity(const Vec3& velocity) {
    if (auto* b = GetComponent<engine::Rigidbody>()) b->SetAngularVelocity(velocity);
}
void Node::SetAngularVelocity(float velocity) {
    Vec3 w = GetAngularVelocity();
    SetAngularVelocity(Vec3(w.x, w.y, velocity));
}

void Node::SetForce(float x, float y, float z) {
    if (auto* b = GetComponent<engine::Rigidbody>()) b->AddForce(Vec3(x, y, z));
}

// The push scales with 1 - distance / radius: with power 10 and radius 4, a body centre 1 away
// gets 7.5, one 3 away gets 2.5, and one at 4 or beyond gets none.
void Node::SetExplosionForce(const Vec3& position, float radius, float power) {
    auto* b = GetComponent<engine::Rigidbody>();
    if (!b || radius <= 0.0f) return;
    Vec3 away = b->worldCenterOfMass() - position;
    float distance = glm::length(away);
    if (distance >= radius) return;
    // At the blast point itself there is no direction to normalise, and dividing by a near-zero
    // distance would give garbage, so the push goes straight up.
    Vec3 dir = distance > 1e-5f ? away / distance : Vec3(0, 1, 0);
    b->AddForce(dir * (power * (1.0f - distance / radius)));
}

void Node::SetTorque(float x, float y, float z) {
    if (auto* b = GetComponent<engine::Rigidbody>()) b->AddTorque(Vec3(x, y, z));
}

// Static does not survive a round trip: setting it makes the body kinematic, which reads back as
// Kinematic. Without a body the answer is Dynamic.
Node::BodyType Node::GetBodyType() { return GetKinematic() ? BodyType::Kinematic : BodyType::Dynamic; }
void Node::SetBodyType(BodyType type) { SetKinematic(type != BodyType::Dynamic); }

bool Node::GetGravity() {
    auto* b = GetComponent<engine::Rigidbody>();
    return b && b->useGravity();
}
void Node::SetGravity(bool gravity) {
    if (auto* b = GetComponent<engine::Rigidbody>()) b->SetUseGravity(gravity);
}
float Node::GetGravityScale() { return GetGravity() ? 1.0f : 0.0f; }
// Any non-zero scale just switches gravity on, so 0.5 reads back as 1.
void Node::SetGravityScale(float scale) { SetGravity(scale != 0.0f); }

bool Node::GetKinematic() {
    auto* b = GetComponent<engine::Rigidbody>();
    return b && b->isKinematic();
}
void Node::SetKinematic(bool kinematic) {
    if (auto* b = GetComponent<engine::Rigidbody>()) b->SetIsKinematic(kinematic);
}
// Without a body both this and GetKinematic return false, so the two are opposites only where a
// body exists.
bool Node::GetSimulate() {
    auto* b = GetComponent<engine::Rigidbody>();
    return b && !b->isKinematic();
}
void Node::SetSimulate(bool simulate) { SetKinematic(!simulate); }
void Node::DisableSimulations() { SetSimulate(false); }
void Node::EnableSimulations() { SetSimulate(true); }

void Node::ResetVelocity() {
    if (auto* b = GetComponent<engine::Rigidbody>()) {
        b->SetVelocity(Vec3(0.0f));
        b->SetAngularVelocity(Vec3(0.0f));
    }
}

// ---- renderers and sizes ----

void Node::EnableShadow() {
    if (auto* m = GetComponent<engine::MeshRenderer>()) m->SetShadowCastingMode(engine::ShadowCastingMode::On);
}
void Node::DisableShadow() {
    if (auto* m = GetComponent<engine::MeshRenderer>()) m->SetShadowCastingMode(engine::ShadowCastingMode::Off);
}

Vec3 Node::GetSize() {
    auto* m = GetComponent<engine::MeshRenderer>();
    return m ? m->bounds().size() : Vec3(0.0f);
}

// A sprite renderer wins over a rectangle when both are present, here as in SetSize, so reads and
// writes address the same component.
Vec2 Node::Size2() {
    if (auto* s = GetComponent<engine::SpriteRenderer>()) return s->size();
    if (auto* r = GetComponent<engine::RectTransform>()) {
        engine::Rect rect = r->rect();
        return {rect.width, rect.height};
    }
    return Vec2(0.0f);
}
float Node::GetWidth() { return Size2().x; }
float Node::GetHeight() { return Size2().y; }
float Node::GetWidthScaled() { return GetWidth() * GetScale(); }
float Node::GetHeightScaled() { return GetHeight() * GetScale(); }

void Node::SetSize(float width, float height) {
    if (auto* s = GetComponent<engine::SpriteRenderer>()) return s->SetSize(Vec2(width, height));
    if (auto* r = GetComponent<engine::RectTransform>()) {
        r->SetSizeWithCurrentAnchors(0, width);
        r->SetSizeWithCurrentAnchors(1, height);
    }
}
void Node::SetWidth(float width) { SetSize(width, GetHeight()); }
void Node::SetHeight(float height) { SetSize(GetWidth(), height); }

void Node::EnableTrail(bool clear) {
    auto* t = GetComponent<engine::TrailRenderer>();
    if (!t) return;
    // Dropping the old points before the trail shows again keeps it from drawing a streak from
    // where it was last used.
    if (clear) t->Clear();
    t->SetEnabled(true);
    t->SetEmitting(true);
}
void Node::DisableTrail() {
    if (auto* t = GetComponent<engine::TrailRenderer>()) {
        t->SetEmitting(false);
        t->SetEnabled(false);
    }
}
void Node::ClearTrail() {
    if (auto* t = GetComponent<engine::TrailRenderer>()) t->Clear();
}

// Touches the mesh renderer alone: sprites, images and children stay as they are, and the object
// remains active.
void Node::SetVisible(bool visible) {
    if (auto* m = GetComponent<engine::MeshRenderer>()) m->SetEnabled(visible);
}

} // namespace Nimbrel
