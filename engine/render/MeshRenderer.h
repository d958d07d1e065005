#pragma once
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;
class MeshFilter;

/// Draws the mesh of the MeshFilter on its object, sub-mesh i with material slot i (the last slot
/// serves any sub-mesh beyond the list). Renderers sharing a mesh and a material are drawn together
/// in one instanced call.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other) = default;

    /// The filter's mesh, or null.
    Mesh* mesh() const;
    MeshFilter* filter() const;

    void Collect(DrawList& out, const RenderView& view) override;

protected:
    void OnAttached() override;
    void OnCloned() override;
    Bounds ComputeBounds() const override;
    uint64_t GeometryStamp() const override;

private:
    mutable Ref<MeshFilter> filter_;
};

} // namespace engine
