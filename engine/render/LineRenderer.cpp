/*
 * Turns a list of points into a strip mesh that is rebuilt for the view on each Collect call. The
 * setters here store points, widths and colours, and those for positions, space and end widths
 * also invalidate the bounds, which ComputeBounds works out from the same WorldPoint conversion
 * that Collect uses. Collect samples width and colour per point into scratch arrays, hands them to
 * RibbonBuilder to fill the renderer's own mesh, then queues that mesh for drawing.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RibbonBuilder.h"

namespace engine {

LineRenderer::LineRenderer() : mesh_(std::make_shared<Mesh>("Line")) {
    mesh_->MarkDynamic();
    SetSharedMaterial(RibbonBuilder::DefaultMaterial());
    SetShadowCastingMode(ShadowCastingMode::Off);
    SetReceiveShadows(false);
}

// A copy gets its own mesh, since Collect overwrites the geometry and two lines sharing one would
// end up with the same strip. The scratch arrays are left out because Collect refills them.
LineRenderer::LineRenderer(const LineRenderer& o)
    : Renderer(o), positions_(o.positions_), worldSpace_(o.worldSpace_), loop_(o.loop_), startWidth_(o.startWidth_),
      endWidth_(o.endWidth_), widthCurve_(o.widthCurve_), startColor_(o.startColor_), endColor_(o.endColor_),
      gradient_(o.gradient_), useGradient_(o.useGradient_), mesh_(std::make_shared<Mesh>("Line")) {
    mesh_->MarkDynamic();
}

void LineRenderer::SetPositionCount(int n) {
    if (n < 0) {
        Log::Warning("line {}: negative position count {}", name(), n);
        n = 0;
    }
    // New points repeat the last one, so growing from 2 to 5 adds no length until they are set; an
    // empty list grows with origins.
    positions_.resize(static_cast<size_t>(n), positions_.empty() ? Vec3(0.0f) : positions_.back());
    InvalidateBounds();
}

Vec3 LineRenderer::GetPosition(int i) const {
    if (i < 0 || i >= positionCount()) return Vec3(0.0f);
    return positions_[static_cast<size_t>(i)];
}

void LineRenderer::SetPosition(int i, const Vec3& p) {
    if (i < 0 || i >= positionCount()) {
        Log::Warning("line {}: position index {} outside 0..{}", name(), i, positionCount() - 1);
        return;
    }
    positions_[static_cast<size_t>(i)] = p;
    InvalidateBounds();
}

void LineRenderer::SetPositions(const std::vector<Vec3>& points) {
    positions_.assign(points.begin(), points.end());
    InvalidateBounds();
}

void LineRenderer::SetUseWorldSpace(bool w) {
    worldSpace_ = w;
    InvalidateBounds();
}

void LineRenderer::SetStartWidth(float w) {
    startWidth_ = std::max(0.0f, w);
    InvalidateBounds();
}

void LineRenderer::SetEndWidth(float w) {
    endWidth_ = std::max(0.0f, w);
    InvalidateBounds();
}

// Dropping the gradient leaves the other end at the colour SetColorGradient stored, so the line
// becomes a plain two-colour blend.
void LineRenderer::SetStartColor(const Color& c) {
    startColor_ = c;
    useGradient_ = false;
}

void LineRenderer::SetEndColor(const Color& c) {
    endColor_ = c;
    useGradient_ = false;
}

void LineRenderer::SetColorGradient(const Gradient& g) {
    gradient_ = g;
    useGradient_ = true;
    startColor_ = g.Evaluate(0.0f);
    endColor_ = g.Evaluate(1.0f);
}

Vec3 LineRenderer::WorldPoint(int i) const {
    const Vec3& p = positions_[static_cast<size_t>(i)];
    return worldSpace_ ? p : transform()->TransformPoint(p);
}

Bounds LineRenderer::ComputeBounds() const {
    Bounds b = Bounds::Empty();
    for (int i = 0; i < positionCount(); ++i) b.Encapsulate(WorldPoint(i));
    // With no points the bounds shrink to a zero-size box at the object's position.
    if (b.isEmpty()) return Bounds(transform()->position(), Vec3(0.0f));
    b.Expand(std::max(startWidth_, endWidth_));
    return b;
}

void LineRenderer::Collect(DrawList& out, const RenderView& view) {
    const int n = positionCount();
    // Below two points there is no segment, and n - 1 would be zero in the division for t.
    if (n < 2) return;
    scratchPoints_.resize(static_cast<size_t>(n));
    scratchWidths_.resize(static_cast<size_t>(n));
    scratchColors_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        scratchPoints_[static_cast<size_t>(i)] = WorldPoint(i);
        scratchWidths_[static_cast<size_t>(i)] = (startWidth_ + (endWidth_ - startWidth_) * t) * widthCurve_.Evaluate(t);
        scratchColors_[static_cast<size_t>(i)] =
            useGradient_ ? gradient_.Evaluate(t) : startColor_ + (endColor_ - startColor_) * t;
    }
    RibbonBuilder::Build(*mesh_, scratchPoints_.data(), n, scratchWidths_.data(), scratchColors_.data(),
                         view.position, loop_);
    // The points are already in world space, hence the identity matrix.
    out.AddMesh(mesh_.get(), 0, MaterialOrDefault(0), Mat4(1.0f), bounds(), view, false, false, false,
                sortingOrder());
}

} // namespace engine
