/*
 * Builds and caches vertex-coloured meshes, and hangs them on objects with shared materials.
 * Mesh() stores the full mesh under its text key and any coarser levels under the mesh's address;
 * Part() later finds those levels by that address. LodScope sets a global size that Part() passes
 * along with the levels, so a scope must be open before the parts it covers are made.
 */
#include "content/models/ModelKit.h"

#include "engine/core/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace content {

using namespace engine;

namespace {
std::unordered_map<std::string, std::shared_ptr<engine::Mesh>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<engine::Mesh>> cache;
    return cache;
}
// The raw pointer keys stay valid because Cache() holds a shared pointer to each mesh and nothing
// here erases an entry.
std::unordered_map<const engine::Mesh*, std::vector<MeshRenderer::Lod>>& CoarseCache() {
    static std::unordered_map<const engine::Mesh*, std::vector<MeshRenderer::Lod>> cache;
    return cache;
}
float g_lodSize = 0.0f;
} // namespace

// The old size is saved before the body overwrites it, so scopes nest: a scope of 1 opened inside
// a scope of 2 gives back 2 when it ends.
ModelKit::LodScope::LodScope(float size) : previous_(g_lodSize) { g_lodSize = size; }
ModelKit::LodScope::~LodScope() { g_lodSize = previous_; }

std::shared_ptr<engine::Mesh> ModelKit::Mesh(const std::string& key, const std::function<void(MeshBuilder&)>& build,
                                             bool textured) {
    auto& cache = Cache();
    // A hit ignores `build` and `textured`, so the key must spell out whatever changes the shape
    // or colours.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto make = [&](float detail, const std::string& name) {
        MeshBuilder b;
        b.SetDetail(detail);
        b.SetTextured(textured);
        // Runs three times for a new key, once per detail, so `build` must describe the same shape
        // on each call.
        build(b);
        // Corners are shared and the facets come from the "Lit Flat" shader: a third of the vertices.
        return b.Build(name, true);
    };
    auto mesh = make(1.0f, key);
    cache.emplace(key, mesh);
    // Keep a coarser level only where it drops at least a fifth of the triangles.
    std::vector<MeshRenderer::Lod> levels;
    int last = mesh->triangleCount();
    for (auto [detail, below] : {std::pair{0.5f, kMediumBelow}, std::pair{0.25f, kLowBelow}}) {
        auto low = make(detail, key + "#" + std::to_string(detail));
        // Whole-number form of "more than 80%": from 100 triangles, 81 is dropped and 80 is kept.
        // The comparison is with the last level kept, so a skipped medium level does not count
        // against the low one.
        if (low->triangleCount() * 5 > last * 4) continue;
        last = low->triangleCount();
        levels.push_back({low, below});
    }
    if (!levels.empty()) CoarseCache().emplace(mesh.get(), std::move(levels));
    return mesh;
}

std::vector<MeshRenderer::Lod> ModelKit::Coarse(const engine::Mesh* mesh) {
    auto it = CoarseCache().find(mesh);
    return it == CoarseCache().end() ? std::vector<MeshRenderer::Lod>() : it->second;
}

// Counts full-detail meshes; coarser levels are not included.
int ModelKit::cachedMeshCount() { return static_cast<int>(Cache().size()); }

const std::shared_ptr<Material>& ModelKit::Lit() {
    static const std::shared_ptr<Material> m = Material::Create("Lit Flat", Colors::white, "Model");
    return m;
}

const std::shared_ptr<Material>& ModelKit::Foliage() {
    // The lambda sets the wind values once, before any part can receive the material.
    static const std::shared_ptr<Material> m = [] {
        auto mat = Material::Create("Lit Flat", Colors::white, "Foliage");
        mat->SetFloat("_WindSpeed", 1.0f);
        mat->SetFloat("_WindFrequency", 0.35f);
        return mat;
    }();
    return m;
}

const std::shared_ptr<Material>& ModelKit::Ghost() {
    static const std::shared_ptr<Material> m = Material::Create("Ghost", Color(0.55f, 0.85f, 1.0f, 0.55f), "Ghost");
    return m;
}

const std::shared_ptr<Material>& ModelKit::Gray() {
    static const std::shared_ptr<Material> m = Material::Create("Grayscale", Color(0.85f, 0.85f, 0.85f, 1), "Gray");
    return m;
}

const std::shared_ptr<Material>& ModelKit::Silhouette() {
    static const std::shared_ptr<Material> m = Material::Create("Unlit", Color(0.14f, 0.13f, 0.18f, 1), "Silhouette");
    return m;
}

GameObject* ModelKit::Part(const std::string& name, Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                           const Vec3& pos, const Vec3& euler, std::shared_ptr<Material> material) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalRotation(Quaternion::Euler(euler));
    // Must come before the mesh is moved into the filter below, which leaves `mesh` empty.
    auto coarse = Coarse(mesh.get());
    go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(material ? std::move(material) : Lit());
    if (!coarse.empty()) r->SetLods(std::move(coarse), g_lodSize);
    return go;
}

Transform* ModelKit::Node(const std::string& name, Transform* parent, const Vec3& pos, const Vec3& euler) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalRotation(Quaternion::Euler(euler));
    return go->transform();
}

std::string ModelKit::Hex(const Color& c) {
    // Clamps, then rounds to the nearest step: 0.5 becomes 128, written "80". Colours that round
    // to the same bytes give the same key fragment.
    auto b = [](float v) { return static_cast<unsigned>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%02x%02x%02x%02x", b(c.r), b(c.g), b(c.b), b(c.a));
    return buf;
}

} // namespace content
