/*
 * Blends the vertices of one mesh towards another and shows the result through a mesh filter. The
 * start step copies the first mesh and caches both vertex arrays; each update then rewrites the
 * copy, but only when the clamped blend has changed.
 */
#include "foundation/MeshTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>

void MeshTransform::Start() {
    if (!meshFrom || !meshTo) {
        engine::Log::Warning("MeshTransform on \"{}\" needs two meshes", gameObject()->name());
        return;
    }
    currentMesh_ = std::make_shared<engine::Mesh>(*meshFrom);
    currentMesh_->MarkDynamic();
    vert_ = meshFrom->vertices();
    vert2_ = meshTo->vertices();
    if (!skinnedMeshRenderer) skinnedMeshRenderer = GetComponent<engine::MeshFilter>();
    if (skinnedMeshRenderer) skinnedMeshRenderer->SetSharedMesh(currentMesh_);
}

void MeshTransform::Update() {
    if (!currentMesh_) return;
    const float t = engine::Mathf::Clamp01(range);
    if (t == applied_) return;
    applied_ = t;
    std::vector<engine::Vec3>& out = currentMesh_->editVertices();
    // The shortest array sets the count: meshes of 100 and 80 vertices morph 80 and leave the rest
    // as copied.
    const size_t n = std::min({vert_.size(), vert2_.size(), out.size()});
    for (size_t i = 0; i < n; ++i) out[i] = vert_[i] + (vert2_[i] - vert_[i]) * t;
    currentMesh_->Touch();
}
