#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"

#include <memory>
#include <vector>

namespace engine {

class Material;
class DrawList;
struct RenderView;

enum class ShadowCastingMode { Off, On, ShadowsOnly };

/// Base of everything drawn in the 3D scene (meshes, lines, trails, sprites, particles). Holds the
/// material slots: `sharedMaterial()` is the slot as assigned (often shared by many renderers);
/// `material()` first replaces the slot by a private copy, so edits touch this renderer only. A
/// renderer draws while it is enabled and its object active; disabled renderers cost nothing.
class Renderer : public Behaviour {
public:
    Renderer();
    /// A copy keeps the shared slots and clones any private copy the original had made.
    Renderer(const Renderer& other);
    ~Renderer() override;

    /// Slot 0, private copy made on first call (named "<name> (Instance)").
    const std::shared_ptr<Material>& material();
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
    /// Slot 0 as assigned; null when there is none.
    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    /// Every slot, each replaced by a private copy on first call.
    const std::vector<std::shared_ptr<Material>>& materials();
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
    void SetMaterials(std::vector<std::shared_ptr<Material>> list) { SetSharedMaterials(std::move(list)); }

    ShadowCastingMode shadowCastingMode() const { return shadowMode_; }
    void SetShadowCastingMode(ShadowCastingMode m) { shadowMode_ = m; }
    bool castsShadows() const { return shadowMode_ != ShadowCastingMode::Off; }
    bool receiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool r) { receiveShadows_ = r; }
    /// Tie-break among transparent renderers at the same distance (higher draws later).
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int o) { sortingOrder_ = o; }

    /// World-space bounds, recomputed when the transform or the geometry changes.
    const Bounds& bounds() const;
    /// Seen by a camera in the last rendered frame.
    bool isVisible() const { return visibleFrame_ >= 0 && visibleFrame_ + 1 >= lastRenderedFrame(); }

    // ---- used by RenderSystem ----
    /// Adds this renderer's draws for one camera. Called only when the bounds are in view.
    virtual void Collect(DrawList& out, const RenderView& view) = 0;
    /// Triangles Collect would draw for `view` when they depend on a level of detail, else 0.
    virtual int LodTriangles(const RenderView& /*view*/) const { return 0; }
    /// Called once a frame (scaled seconds) for renderers that simulate (particles, trails), seen or not.
    virtual void Tick(float /*dt*/) {}
    bool simulates() const { return simulates_; }
    void MarkVisible(int frame) { visibleFrame_ = frame; }
    /// Frame of the last change of its bounds (transform or geometry); resting renderers share a
    /// cached shadow layer.
    int changedFrame() const { return changedFrame_; }
    int registryIndex = -1;
    int simulateIndex = -1;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// World bounds from scratch; bounds() caches it by transform version and `boundsVersion`.
    virtual Bounds ComputeBounds() const = 0;
    /// Bump when the geometry changes outside the transform.
    void InvalidateBounds() { ++boundsVersion_; }
    /// A value that changes whenever the local geometry does (bounds are cached against it).
    virtual uint64_t GeometryStamp() const { return boundsVersion_; }
    /// Subclasses that need Tick() set it in their constructor.
    bool simulates_ = false;
    /// A material to draw with when the slot is empty.
    const Material* MaterialOrDefault(size_t slot) const;

private:
    static int lastRenderedFrame();
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;
    ShadowCastingMode shadowMode_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
    int sortingOrder_ = 0;
    int visibleFrame_ = -1;
    mutable int changedFrame_ = 0;
    uint64_t boundsVersion_ = 0;
    mutable uint64_t cachedBoundsVersion_ = ~uint64_t(0);
    mutable uint32_t cachedTransformVersion_ = 0;
    mutable Bounds cachedBounds_;
};

} // namespace engine
