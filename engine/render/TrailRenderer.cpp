/*
 * Records where the object has been and draws the path as a fading ribbon. Tick ages the points,
 * drops expired ones and adds new ones at the back, oldest first. Collect lays them out in
 * reverse, head first, into scratch arrays and has RibbonBuilder rebuild the mesh for the camera
 * at hand. Points are in world space, so the object's transform only feeds the head position.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RibbonBuilder.h"

namespace engine {

TrailRenderer::TrailRenderer() : gradient_(Colors::white, Color(1, 1, 1, 0)), mesh_(std::make_shared<Mesh>("Trail")) {
    // Asks for Tick each frame even when out of view, so the trail keeps ageing and recording.
    simulates_ = true;
    mesh_->MarkDynamic();
    points_.reserve(kMaxPoints);
    SetSharedMaterial(RibbonBuilder::DefaultMaterial());
    SetShadowCastingMode(ShadowCastingMode::Off);
    SetReceiveShadows(false);
}

// The copy gets its own mesh, since Collect rewrites it, and starts with no recorded points.
TrailRenderer::TrailRenderer(const TrailRenderer& o)
    : Renderer(o), time_(o.time_), minDistance_(o.minDistance_), startWidth_(o.startWidth_), endWidth_(o.endWidth_),
      gradient_(o.gradient_), emitting_(o.emitting_), mesh_(std::make_shared<Mesh>("Trail")) {
    mesh_->MarkDynamic();
    points_.reserve(kMaxPoints);
}

// Kept above zero because Collect divides by it.
void TrailRenderer::SetTime(float seconds) { time_ = std::max(0.001f, seconds); }

// Keeps the other end by sampling it, then builds a new gradient from the two end colours alone.
void TrailRenderer::SetStartColor(const Color& c) { gradient_ = Gradient(c, gradient_.Evaluate(1.0f)); }
void TrailRenderer::SetEndColor(const Color& c) { gradient_ = Gradient(gradient_.Evaluate(0.0f), c); }

void TrailRenderer::Clear() {
    points_.clear();
    InvalidateBounds();
}

void TrailRenderer::OnEnable() {
    // A trail re-enabled elsewhere must not draw a streak from its old place.
    Clear();
    Renderer::OnEnable();
}

void TrailRenderer::Tick(float dt) {
    // Oldest first; drop the expired ones from the front.
    size_t dead = 0;
    // Points join at age 0 and all age by the same dt, so the expired ones always form the front
    // of the list and a count is enough to erase them.
    for (Point& p : points_) {
        p.age += dt;
        if (p.age >= time_) ++dead;
    }
    if (dead > 0) points_.erase(points_.begin(), points_.begin() + static_cast<long>(dead));
    if (emitting_) {
        Vec3 head = transform()->position();
        if (points_.empty() || glm::length(head - points_.back().position) >= minDistance_) {
            // At the limit the oldest point makes room, so the list never outgrows its reserved
            // storage.
            if (points_.size() == kMaxPoints) points_.erase(points_.begin());
            points_.push_back({head, 0.0f});
        }
    }
    InvalidateBounds();
}

Bounds TrailRenderer::ComputeBounds() const {
    Bounds b = Bounds::Empty();
    for (const Point& p : points_) b.Encapsulate(p.position);
    // Including the object's position gives an empty trail real bounds and covers the live head.
    b.Encapsulate(transform()->position());
    b.Expand(std::max(startWidth_, endWidth_));
    return b;
}

void TrailRenderer::Collect(DrawList& out, const RenderView& view) {
    // The head follows the object between recorded points.
    const bool withHead = emitting_;
    const size_t n = points_.size() + (withHead ? 1 : 0);
    // A ribbon needs two points; one recorded point plus the live head is enough.
    if (n < 2) return;
    scratchPoints_.resize(n);
    scratchWidths_.resize(n);
    scratchColors_.resize(n);
    for (size_t i = 0; i < points_.size(); ++i) {
        // Point 0 is the tail: t = 1 there, 0 at the head.
        float t = std::min(points_[i].age / time_, 1.0f);
        // With three recorded points and a head, n = 4: point 0 goes to index 3 and point 2 to
        // index 1, leaving index 0 for the head. With widths 1 to 0 and a time of 4, a point aged
        // 1 has t = 0.25 and width 0.75.
        size_t k = n - 1 - i;
        scratchPoints_[k] = points_[i].position;
        scratchWidths_[k] = startWidth_ + (endWidth_ - startWidth_) * t;
        scratchColors_[k] = gradient_.Evaluate(t);
    }
    if (withHead) {
        scratchPoints_[0] = transform()->position();
        scratchWidths_[0] = startWidth_;
        scratchColors_[0] = gradient_.Evaluate(0.0f);
    }
    RibbonBuilder::Build(*mesh_, scratchPoints_.data(), static_cast<int>(n), scratchWidths_.data(),
                         scratchColors_.data(), view.position, false);
    // The identity matrix is right because the vertices are already in world space.
    out.AddMesh(mesh_.get(), 0, MaterialOrDefault(0), Mat4(1.0f), bounds(), view, false, false, false,
                sortingOrder());
}

} // namespace engine
