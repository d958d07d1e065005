/*
 * Draws a textured quad, either as a mesh lying in the object's plane or as a billboard record
 * turned to the camera. Sprites without a custom material take one from a cache keyed by texture,
 * while colour travels with each draw, so tinting a sprite leaves the shared material alone.
 * Collect picks the path from billboard_.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <map>

namespace engine {

namespace {
/// One shared sprite material per texture, for the run: sprites of a texture batch together.
const std::shared_ptr<Material>& SpriteMaterial(const std::shared_ptr<Texture>& t) {
    // Each entry also holds the texture itself, so its address cannot be freed and reused by
    // another texture while it serves as a key. The null key holds the untextured default.
    static std::map<const Texture*, std::pair<std::shared_ptr<Texture>, std::shared_ptr<Material>>> cache;
    auto& slot = cache[t.get()];
    if (!slot.second) {
        slot.first = t;
        slot.second = Material::Create("Sprite", Colors::white, t ? "Sprite-" + t->name() : "Sprite-Default");
        if (t) slot.second->SetMainTexture(t);
    }
    return slot.second;
}

// A unit quad centred on the origin; Collect scales it to the sprite's size, so one mesh serves
// all sprites.
const std::shared_ptr<Mesh>& QuadMesh() {
    static const std::shared_ptr<Mesh> quad = [] {
        auto m = std::make_shared<Mesh>("SpriteQuad");
        m->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
        m->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
        m->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        m->SetTriangles({0, 1, 2, 0, 2, 3});
        return m;
    }();
    return quad;
}

// Judged by shader, not by identity: an empty slot or any material using "Sprite" counts as
// default.
bool IsSpriteDefault(const Material* m) { return !m || m->shader() == Shader::Find("Sprite"); }
} // namespace

SpriteRenderer::SpriteRenderer() {
    SetSharedMaterial(SpriteMaterial(nullptr));
    SetShadowCastingMode(ShadowCastingMode::Off);
    SetReceiveShadows(false);
}

// Size comes from the part of the texture that uvRect_ selects, so set the rectangle first: 64x32
// pixels at 32 per unit give 2x1, or 1x1 when the rectangle is half as wide. A custom material
// gets the texture through material(), so only this renderer's private copy changes.
void SpriteRenderer::SetTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    texture_ = std::move(texture);
    if (texture_ && pixelsPerUnit > 0.0f)
        SetSize(Vec2(texture_->width() * uvRect_.z, texture_->height() * uvRect_.w) / pixelsPerUnit);
    // Keep a custom material; swap the default one for the texture's shared one.
    if (IsSpriteDefault(sharedMaterial().get())) SetSharedMaterial(SpriteMaterial(texture_));
    else material()->SetMainTexture(texture_);
}

void SpriteRenderer::SetSize(const Vec2& s) {
    size_ = glm::max(s, Vec2(0.0f));
    InvalidateBounds();
}

Bounds SpriteRenderer::ComputeBounds() const {
    Vec3 scale = transform()->lossyScale();
    // The larger side is used on all three axes, so the bounds do not depend on which way the
    // sprite turns and a billboard needs no update as the camera moves.
    float r = std::max(size_.x * std::abs(scale.x), size_.y * std::abs(scale.y));
    return Bounds(transform()->position(), Vec3(r));
}

void SpriteRenderer::Collect(DrawList& out, const RenderView& view) {
    const Material* mat = MaterialOrDefault(0);
    Vec3 scale = transform()->lossyScale();
    if (billboard_ == SpriteBillboard::None) {
        Mat4 model = transform()->localToWorldMatrix() * glm::scale(Mat4(1.0f), Vec3(size_, 1.0f));
        // Mirroring acts in the quad's own space, about its centre, so the sprite stays in place.
        // It reverses the winding, which the "Sprite" shader tolerates because it culls no faces.
        if (flipX_) model = model * glm::scale(Mat4(1.0f), Vec3(-1, 1, 1));
        if (flipY_) model = model * glm::scale(Mat4(1.0f), Vec3(1, -1, 1));
        out.AddMesh(QuadMesh().get(), 0, mat, model, bounds(), view, false, false, false, sortingOrder(), color_);
        return;
    }
    BillboardData* b = out.AddBillboards(mat, 1, transform()->position(), sortingOrder());
    if (!b) return;
    float w = size_.x * std::abs(scale.x);
    // The record stores width and height over width: a 2x1 sprite gives w = 2 and aspect 0.5. A
    // width near zero falls back to 1 to avoid the division.
    float aspect = w > 1e-6f ? size_.y * std::abs(scale.y) / w : 1.0f;
    // Three switches packed as bits in a float: flipX with a vertical billboard gives 1 + 4 = 5.
    float flags = (flipX_ ? 1.0f : 0.0f) + (flipY_ ? 2.0f : 0.0f) + (billboard_ == SpriteBillboard::Vertical ? 4.0f : 0.0f);
    b->positionSize = Vec4(transform()->position(), w);
    b->color = color_;
    b->uvRect = uvRect_;
    b->extra = Vec4(0.0f, aspect, flags, 0.0f);
}

} // namespace engine
