/*
 * Shares one mesh between filters until a caller asks for an editable one. Copying a filter clones
 * an owned mesh, so the two don't edit the same one, and restarts its revision at 0.
 */
#include "engine/render/MeshFilter.h"

#include "engine/render/Mesh.h"

namespace engine {

MeshFilter::MeshFilter(const MeshFilter& o) : Component(o), mesh_(o.mesh_), owned_(o.owned_) {
    if (owned_ && mesh_) mesh_ = std::make_shared<Mesh>(*mesh_);
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    owned_ = false;
    ++revision_;
}

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    if (!owned_) {
        mesh_ = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>("Mesh");
        owned_ = true;
        ++revision_;
    }
    return mesh_;
}

} // namespace engine
