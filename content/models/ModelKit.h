#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Material;
class Mesh;
} // namespace engine

namespace content {

/// Shared pieces of every model: the run-long mesh cache, the shared materials and a helper that
/// hangs a mesh on a new child object. Models colour their meshes through vertex colours, so most
/// parts share the one lit material and equal parts draw instanced.
class ModelKit {
public:
    /// The mesh under `key`, built once per run by `build` (vertex colours, no texture unless
    /// `textured`). Coarser levels are built with it (the builder's detail at 0.5 and 0.25) and
    /// used by Part() where they save enough triangles.
    static std::shared_ptr<engine::Mesh> Mesh(const std::string& key,
                                              const std::function<void(engine::MeshBuilder&)>& build,
                                              bool textured = false);
    /// The coarser levels of a cached mesh, ready for MeshRenderer::SetLods (empty when none).
    static std::vector<engine::MeshRenderer::Lod> Coarse(const engine::Mesh* mesh);
    static int cachedMeshCount();
    /// Parts switch to the coarser levels below these shares of the view height.
    static constexpr float kMediumBelow = 0.1f;
    static constexpr float kLowBelow = 0.04f;

    /// While alive, Part() makes parts that judge their level of detail by `size` (the model's
    /// height in its own units), so a whole rig switches at once.
    class LodScope {
    public:
        explicit LodScope(float size);
        ~LodScope();
        LodScope(const LodScope&) = delete;
        LodScope& operator=(const LodScope&) = delete;

    private:
        float previous_;
    };

    /// One shape under a transform: `Placed(b, position, rotation)->AddBox(size)` pushes the
    /// transform, adds the shape and pops it again at the end of the statement.
    class Placed {
    public:
        template <typename... Args> explicit Placed(engine::MeshBuilder& b, const Args&... transform) : b_(b) {
            b.PushTransform(transform...);
        }
        ~Placed() { b_.PopTransform(); }
        Placed(const Placed&) = delete;
        Placed& operator=(const Placed&) = delete;
        engine::MeshBuilder* operator->() { return &b_; }

    private:
        engine::MeshBuilder& b_;
    };

    /// White lit material; vertex colours give the colour.
    static const std::shared_ptr<engine::Material>& Lit();
    /// Lit with wind sway (leaves, grass, flags).
    static const std::shared_ptr<engine::Material>& Foliage();
    /// See-through look of island objects still being built.
    static const std::shared_ptr<engine::Material>& Ghost();
    /// Grey look of ragdolls.
    static const std::shared_ptr<engine::Material>& Gray();
    /// Dark silhouette of locked animals.
    static const std::shared_ptr<engine::Material>& Silhouette();

    /// A child object (or root when `parent` is null) drawing `mesh` with `material` (Lit when null).
    static engine::GameObject* Part(const std::string& name, engine::Transform* parent,
                                    std::shared_ptr<engine::Mesh> mesh, const engine::Vec3& localPosition,
                                    const engine::Vec3& localEuler = engine::Vec3(0.0f),
                                    std::shared_ptr<engine::Material> material = nullptr);
    /// An empty child object (a bone or an attachment point).
    static engine::Transform* Node(const std::string& name, engine::Transform* parent,
                                   const engine::Vec3& localPosition, const engine::Vec3& localEuler = engine::Vec3(0.0f));
    /// A key fragment for a colour ("ff8040ff").
    static std::string Hex(const engine::Color& c);
};

} // namespace content
