#pragma once
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace engine {

class Mesh;
class MeshFilter;

/// Draws the mesh of the MeshFilter on its object, sub-mesh i with material slot i (the last slot
/// serves any sub-mesh beyond the list). Renderers sharing a mesh and a material are drawn together
/// in one instanced call.
class MeshRenderer : public Renderer {
public:
    /// A coarser version of the mesh, drawn once the renderer looks smaller than `screenHeight`
    /// (a share of the view height).
    struct Lod {
        std::shared_ptr<Mesh> mesh;
        float screenHeight;
    };

    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other) = default;

    /// Levels after the filter's mesh (level 0), coarsest last, thresholds falling. `lodSize` is
    /// the world size judged on screen (0: the bounds' diameter); parts of one model pass the
    /// model's size so they switch together. Shadow maps always draw the coarsest level.
    void SetLods(std::vector<Lod> lods, float lodSize = 0.0f);
    const std::vector<Lod>& lods() const { return lods_; }
    /// The mesh drawn for a view.
    Mesh* MeshFor(const RenderView& view) const;

    /// The filter's mesh, or null.
    Mesh* mesh() const;
    MeshFilter* filter() const;

    /// Mixes the drawn colours towards `flash.rgb` by `flash.a` (0 off, 1 all flash) before
    /// lighting. Per renderer, in the instance data: it keeps the renderer in its shared batch.
    void SetFlash(const Color& flash) { flash_ = flash; }
    const Color& flash() const { return flash_; }

    void Collect(DrawList& out, const RenderView& view) override;
    int LodTriangles(const RenderView& view) const override;

protected:
    void OnAttached() override;
    void OnCloned() override;
    Bounds ComputeBounds() const override;
    uint64_t GeometryStamp() const override;

private:
    mutable Ref<MeshFilter> filter_;
    std::vector<Lod> lods_;
    float lodSize_ = 0.0f;
    Color flash_{0.0f};
};

} // namespace engine
