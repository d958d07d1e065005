/*
 * Builds the arena ground from shared pieces: meshes come from ModelKit under a text key, and base
 * materials live in function-local statics. Build stacks a coloured slab and a textured plane
 * under one root, copying the look's material from TopMaterial so the tiling fits that floor
 * alone. Water is a separate single plane whose material is shared by every call.
 */
#include "content/models/ArenaFloor.h"

#include "content/models/ModelKit.h"
#include "content/models/Palette.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using namespace engine;
using K = ModelKit;

const std::shared_ptr<Material>& ArenaFloor::TopMaterial(FloorLook look) {
    static std::shared_ptr<Material> cache[ProceduralTextures::kFloorLooks];
    // A reference to the slot, so the assignment below fills the cache itself and later calls for
    // the same look reuse it.
    auto& m = cache[static_cast<int>(look)];
    if (!m) {
        m = Material::Create("Ground", Colors::white, "Floor");
        m->SetMainTexture(ProceduralTextures::Floor(look));
    }
    return m;
}

GameObject* ArenaFloor::Build(FloorLook look, const Vec2& size, Transform* parent) {
    GameObject* root = GameObject::Create("ArenaFloor", parent);
    const Color side = look == FloorLook::Grass   ? Palette::woodDark
                       : look == FloorLook::Snow  ? Palette::stone
                       : look == FloorLook::Stone ? Palette::stoneDark
                                                  : Palette::sandDark;
    // The side colour is baked into the vertices, so it belongs in the key beside the size; the
    // top's key needs only the size, as its look lives in the material.
    auto slab = K::Mesh("floor/slab/" + K::Hex(side) + std::to_string(size.x) + "x" + std::to_string(size.y),
                        [&](MeshBuilder& b) {
                            b.SetColor(side);
                            b.PushTransform(Vec3(0, -0.6f, 0));
                            b.AddRoundedBox(Vec3(size.x + 0.4f, 1.2f, size.y + 0.4f), 0.3f, 2);
                            b.PopTransform();
                            b.SetColor(side * Color(0.8f, 0.8f, 0.8f, 1));
                            // Spans y -1.9 to -1.1 and so overlaps the upper box, whose bottom is
                            // at -1.2, leaving no gap between them.
                            b.PushTransform(Vec3(0, -1.5f, 0));
                            b.AddRoundedBox(Vec3(size.x - 0.6f, 0.8f, size.y - 0.6f), 0.3f, 1);
                            b.PopTransform();
                        });
    // After the top and everything on it: the slab's face under the top then fails the depth
    // test instead of being shaded and covered.
    static const std::shared_ptr<Material> base = [] {
        auto m = std::make_shared<Material>(*K::Lit());
        m->SetRenderQueue(RenderQueue::Geometry + 50);
        return m;
    }();
    // The 0.005 drop keeps the slab's upper face from being coplanar with the top at y = 0, which
    // would flicker.
    K::Part("Base", root->transform(), slab, Vec3(0, -0.005f, 0), Vec3(0), base);
    auto top = K::Mesh("floor/top/" + std::to_string(size.x) + "x" + std::to_string(size.y), [&](MeshBuilder& b) {
        b.AddPlane(size, 4);
    });
    auto material = std::make_shared<Material>(*TopMaterial(look));
    // A 12 by 12 floor gets a scale of 3 by 3.
    material->SetMainTextureScale(size / 4.0f);
    GameObject* t = K::Part("Top", root->transform(), top, Vec3(0), Vec3(0), material);
    // The top is only ever seen from above and is always under the fighters' feet.
    t->GetComponent<MeshRenderer>()->SetShadowCastingMode(ShadowCastingMode::Off);
    return root;
}

GameObject* ArenaFloor::Water(float size, float height, Transform* parent) {
    static const std::shared_ptr<Material> water = [] {
        auto m = Material::Create("Water", Palette::water, "Water");
        m->SetMainTexture(ProceduralTextures::Water());
        // Fixed whatever the plane's size: at the default 120 units one repeat covers 6.
        m->SetMainTextureScale(Vec2(20.0f));
        return m;
    }();
    auto mesh = K::Mesh("floor/water/" + std::to_string(size), [&](MeshBuilder& b) { b.AddPlane(Vec2(size), 32); }, true);
    GameObject* go = K::Part("Water", parent, mesh, Vec3(0, height, 0), Vec3(0), water);
    // Far and wide: receiving would stretch the shadow map over the whole sea.
    auto* r = go->GetComponent<MeshRenderer>();
    r->SetShadowCastingMode(ShadowCastingMode::Off);
    r->SetReceiveShadows(false);
    return go;
}

} // namespace content
