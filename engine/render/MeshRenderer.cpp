/*
 * Picks the mesh to draw from the filter or the detail levels and submits its non-empty sub-meshes
 * to the draw list. The filter is looked up on attach and on clone, then again on demand while
 * none is cached. Bounds feed the choice of level, while the geometry stamp follows the filter's
 * mesh alone.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshRenderer::OnAttached() { filter_ = gameObject()->GetComponent<MeshFilter>(); }
void MeshRenderer::OnCloned() { filter_ = gameObject()->GetComponent<MeshFilter>(); }

MeshFilter* MeshRenderer::filter() const {
    MeshFilter* f = filter_.get();
    if (!f) {
        // The filter may have been added after the renderer.
        f = gameObject()->GetComponent<MeshFilter>();
        filter_ = f;
    }
    return f;
}

Mesh* MeshRenderer::mesh() const {
    MeshFilter* f = filter();
    return f ? f->sharedMesh().get() : nullptr;
}

uint64_t MeshRenderer::GeometryStamp() const {
    // Mesh versions are unique across meshes, so a swapped mesh also changes the stamp.
    Mesh* m = mesh();
    return m ? m->version() : 0;
}

Bounds MeshRenderer::ComputeBounds() const {
    Mesh* m = mesh();
    if (!m) return Bounds(transform()->position(), Vec3(0.0f));
    return m->bounds().Transformed(transform()->localToWorldMatrix());
}

void MeshRenderer::SetLods(std::vector<Lod> lods, float lodSize) {
    // Levels without a mesh are dropped here, so MeshFor can use an entry's mesh unchecked.
    std::erase_if(lods, [](const Lod& l) { return !l.mesh; });
    lods_ = std::move(lods);
    lodSize_ = lodSize;
}

Mesh* MeshRenderer::MeshFor(const RenderView& view) const {
    Mesh* m = mesh();
    if (lods_.empty() || !m) return m;
    if (view.shadowPass) return lods_.back().mesh.get();
    const Bounds& b = bounds();
    // A given size is in unscaled units and grows with the object's y scale; the bounds diagonal
    // is already in world space.
    float size = lodSize_ > 0.0f ? lodSize_ * transform()->lossyScale().y : glm::length(b.size());
    float share = view.ScreenFraction(size, b.center());
    // The last match wins, which is why thresholds must fall: with 0.5 and 0.2, a share of 0.3
    // stops at the first level and 0.1 goes on to the second.
    for (const Lod& l : lods_)
        if (share < l.screenHeight) m = l.mesh.get();
    return m;
}

int MeshRenderer::LodTriangles(const RenderView& view) const {
    if (lods_.empty()) return 0;
    const Mesh* m = MeshFor(view);
    return m ? m->triangleCount() : 0;
}

void MeshRenderer::Collect(DrawList& out, const RenderView& view) {
    Mesh* m = MeshFor(view);
    if (!m || m->vertexCount() == 0) return;
    const Mat4& model = transform()->localToWorldMatrix();
    const bool shadowsOnly = shadowCastingMode() == ShadowCastingMode::ShadowsOnly;
    for (int s = 0; s < m->subMeshCount(); ++s) {
        if (m->GetTriangles(s).empty()) continue;
        out.AddMesh(m, s, MaterialOrDefault(static_cast<size_t>(s)), model, bounds(), view, castsShadows(),
                    shadowsOnly, receiveShadows(), sortingOrder(), Color(1.0f), flash_);
    }
}

} // namespace engine
