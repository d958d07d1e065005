#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class Mesh;
class MeshFilter;
} // namespace engine

/// Morphs a working mesh between two shapes of the same vertex order; `range` 0 shows `meshFrom`,
/// 1 shows `meshTo`.
class MeshTransform : public engine::Behaviour {
public:
    std::shared_ptr<engine::Mesh> meshFrom;
    std::shared_ptr<engine::Mesh> meshTo;
    float range = 0.0f; ///< clamped to [0, 1] when used
    /// Filter that shows the morph (the engine's skinned renderer draws through a MeshFilter);
    /// found on the same object when unset.
    engine::Ref<engine::MeshFilter> skinnedMeshRenderer;

    /// The morphed copy of `meshFrom`, owned here; null before start.
    const std::shared_ptr<engine::Mesh>& currentMesh() const { return currentMesh_; }

protected:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::Mesh> currentMesh_;
    std::vector<engine::Vec3> vert_;  ///< meshFrom's vertices
    std::vector<engine::Vec3> vert2_; ///< meshTo's vertices
    float applied_ = -1.0f;           ///< blend written last; the mesh is left alone while it holds
};
