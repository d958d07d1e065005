#pragma once
#include "engine/core/Component.h"

#include <memory>

namespace engine {

class Mesh;

/// The mesh a MeshRenderer on the same object draws. `sharedMesh()` is the mesh as assigned (shared
/// by every filter that uses it); `mesh()` first replaces it by a private copy for editing.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& other);

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    /// Private copy made on first call.
    const std::shared_ptr<Mesh>& mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) { SetSharedMesh(std::move(mesh)); }
    /// Increments when the assigned mesh changes (renderers recompute bounds).
    uint64_t revision() const { return revision_; }

private:
    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
    uint64_t revision_ = 0;
};

} // namespace engine
