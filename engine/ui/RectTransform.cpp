/*
 * Derives a rectangle from its parent's rectangle, the anchors, pivot_, sizeDelta_ and
 * anchoredPos_, and keeps the Transform's local x and y in step. Setters run Sync, change fields,
 * then Apply. Sync folds moves made directly on the Transform into anchoredPos_ by comparing with
 * written_, the last recorded position; Apply computes size_ and the position, writes them and
 * carries a resize down to the children. rect() and the position getters run Sync too, so a const
 * read may write to the Transform.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBehaviour.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <cmath>

namespace engine {

RectTransform* RectTransform::Create(std::string_view name, Transform* parent) {
    return GameObject::Create(name, parent)->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Create(std::string_view name, RectTransform* parent) {
    return Create(name, parent ? parent->transform() : nullptr);
}

void RectTransform::OnAttached() { Apply(); }

ObjectHandle RectTransform::ParentHandle() const {
    Transform* p = transform()->parent();
    return p ? p->handle() : ObjectHandle{};
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    if (!p) return nullptr;
    // Keyed by handles, so a new parent or a replaced RectTransform is noticed; a null result is
    // looked up again on each call, as the parent may gain one later.
    if (p->handle() != parentKey_ || (parentRect_ && ObjectRegistry::Resolve(parentRectHandle_) != parentRect_) ||
        !parentRect_) {
        parentKey_ = p->handle();
        parentRect_ = p->gameObject()->GetComponent<RectTransform>();
        parentRectHandle_ = parentRect_ ? parentRect_->handle() : ObjectHandle{};
    }
    return parentRect_;
}

const std::vector<RectTransform*>& RectTransform::childRects() const {
    const auto& kids = transform()->children();
    bool same = childKey_.size() == kids.size();
    // Order counts too, so a reordering also refills the cache. Entries stay parallel to the
    // Transform's children, null where a child has no RectTransform, and callers must skip those.
    for (size_t i = 0; same && i < kids.size(); ++i) same = childKey_[i] == kids[i]->handle();
    if (!same) {
        childKey_.resize(kids.size());
        children_.resize(kids.size());
        for (size_t i = 0; i < kids.size(); ++i) {
            childKey_[i] = kids[i]->handle();
            children_[i] = kids[i]->gameObject()->GetComponent<RectTransform>();
        }
    } else {
        // A child may get its RectTransform after it was first seen.
        for (size_t i = 0; i < kids.size(); ++i)
            if (!children_[i]) children_[i] = kids[i]->gameObject()->GetComponent<RectTransform>();
    }
    return children_;
}

const std::vector<UIBehaviour*>& RectTransform::uiBehaviours() const {
    const auto& comps = gameObject()->components();
    bool same = uiKey_.size() == comps.size();
    for (size_t i = 0; same && i < comps.size(); ++i) same = uiKey_[i] == comps[i]->handle();
    if (!same) {
        uiKey_.resize(comps.size());
        ui_.clear();
        for (size_t i = 0; i < comps.size(); ++i) {
            uiKey_[i] = comps[i]->handle();
            if (auto* ui = dynamic_cast<UIBehaviour*>(comps[i].get())) ui_.push_back(ui);
        }
    }
    return ui_;
}

Rect RectTransform::ParentRect() const {
    RectTransform* p = parentRect();
    return p ? p->rect() : Rect{};
}

Vec2 RectTransform::AnchorReference(const Rect& pr) const {
    Vec2 lo = pr.min() + anchorMin_ * pr.size(), hi = pr.min() + anchorMax_ * pr.size();
    // The point in the parent's space that anchoredPos_ is measured from: anchors 0 and 1 with
    // pivot 0.5 give the parent's centre.
    return lo + (hi - lo) * pivot_;
}

void RectTransform::Sync() const {
    auto* self = const_cast<RectTransform*>(this);
    Vec3 lp = transform()->localPosition();
    bool moved = lp.x != written_.x || lp.y != written_.y;
    if (ParentHandle() != parent_ || !applied_) {
        // Reparented: keep where the Transform put it, unless it did not move it at all.
        if (moved && applied_) self->anchoredPos_ = Vec2(lp) - AnchorReference(ParentRect());
        self->Apply();
        return;
    }
    if (moved) {
        // Under the same parent, a Transform moved from 10 to 15 adds 5 to the anchored position.
        self->anchoredPos_ += Vec2(lp) - written_;
        self->written_ = Vec2(lp);
    }
}

void RectTransform::Apply() {
    Rect pr = ParentRect();
    Vec2 lo = pr.min() + anchorMin_ * pr.size(), hi = pr.min() + anchorMax_ * pr.size();
    // Anchors set apart make the size follow the parent: 0 to 1 in a width of 400 with a delta of
    // -40 gives 360.
    Vec2 size = hi - lo + sizeDelta_;
    Vec2 pos = lo + (hi - lo) * pivot_ + anchoredPos_;
    bool resized = size != size_ || !applied_;
    size_ = size;
    applied_ = true;
    parent_ = ParentHandle();
    Transform* t = transform();
    Vec3 lp = t->localPosition();
    if (lp.x != pos.x || lp.y != pos.y) t->SetLocalPosition({pos.x, pos.y, lp.z});
    // Recorded so that the next Sync does not take this write for an outside move.
    written_ = pos;
    // A move alone needs no pass over the children, who follow through the Transform hierarchy.
    // The loop relies on the fields set above: a child's Apply calls rect() here, whose Sync must
    // find nothing left to do.
    if (!resized) return;
    for (Transform* c : t->children())
        if (auto* child = c->gameObject()->GetComponent<RectTransform>()) {
            // Absorbs a direct move of the child first, or Apply would overwrite it.
            child->Sync();
            child->Apply();
        }
}

void RectTransform::SetAnchorMin(Vec2 a) {
    Sync();
    anchorMin_ = a;
    Apply();
}

void RectTransform::SetAnchorMax(Vec2 a) {
    Sync();
    anchorMax_ = a;
    Apply();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}

void RectTransform::SetPivot(Vec2 p) {
    Sync();
    if (p == pivot_) return;
    pivot_ = p;
    applied_ = false; // children hang off the rectangle's corner, which moved
    Apply();
}

Vec2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPos_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Sync();
    anchoredPos_ = p;
    Apply();
}

Vec3 RectTransform::anchoredPosition3D() const {
    Sync();
    return {anchoredPos_.x, anchoredPos_.y, transform()->localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vec3 p) {
    Sync();
    Vec3 lp = transform()->localPosition();
    if (lp.z != p.z) transform()->SetLocalPosition({lp.x, lp.y, p.z});
    anchoredPos_ = Vec2(p);
    Apply();
}

void RectTransform::SetSizeDelta(Vec2 s) {
    Sync();
    sizeDelta_ = s;
    Apply();
}

Vec2 RectTransform::offsetMin() const {
    Sync();
    return anchoredPos_ - sizeDelta_ * pivot_;
}

void RectTransform::SetOffsetMin(Vec2 o) {
    Sync();
    // Moves the lower-left corner and leaves the upper-right: with size 100 and pivot 0.5, going
    // from -50 to -30 gives size 80 and a shift of 10, and offsetMax is still 50.
    Vec2 offset = o - (anchoredPos_ - sizeDelta_ * pivot_);
    sizeDelta_ -= offset;
    anchoredPos_ += offset * (Vec2(1.0f) - pivot_);
    Apply();
}

Vec2 RectTransform::offsetMax() const {
    Sync();
    return anchoredPos_ + sizeDelta_ * (Vec2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMax(Vec2 o) {
    Sync();
    Vec2 offset = o - (anchoredPos_ + sizeDelta_ * (Vec2(1.0f) - pivot_));
    sizeDelta_ += offset;
    anchoredPos_ += offset * pivot_;
    Apply();
}

Rect RectTransform::rect() const {
    Sync();
    // The pivot is the local origin: pivot 0.5 and width 100 give x from -50 to 50.
    return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis != 0 && axis != 1) {
        Log::Error("RectTransform::SetSizeWithCurrentAnchors: axis {} is not 0 or 1", axis);
        return;
    }
    Sync();
    Rect pr = ParentRect();
    float parentSize = axis == 0 ? pr.width : pr.height;
    // Takes off what the anchors already contribute: 300 wanted, with anchors 0 to 1 in 400, gives
    // -100.
    sizeDelta_[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
    Apply();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Sync();
    int axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float a = end ? 1.0f : 0.0f;
    // Both anchors on one edge make sizeDelta_ the size itself, independent of the parent's.
    anchorMin_[axis] = anchorMax_[axis] = a;
    sizeDelta_[axis] = size;
    // Top with inset 10, size 40 and pivot 0.5 gives -30, which puts the pivot 30 below the edge.
    anchoredPos_[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    Apply();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    Sync();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // Insets of left 10 and right 30 at pivot 0.5 give a delta of -40 and an x of -10.
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // The pivot sits at left + (width - left - right) * pivot from the parent's edge.
    anchoredPos_ = {left * (1.0f - pivot_.x) - right * pivot_.x, bottom * (1.0f - pivot_.y) - top * pivot_.y};
    Apply();
}

void RectTransform::GetLocalCorners(Vec3 out[4]) const {
    Rect r = rect();
    // The order, clockwise from the bottom-left, is relied on: Joystick takes 0 and 2 as a
    // diagonal and 0 and 3 as the width.
    out[0] = {r.xMin(), r.yMin(), 0};
    out[1] = {r.xMin(), r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    GetLocalCorners(out);
    const Mat4& m = transform()->localToWorldMatrix();
    for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(out[i], 1.0f));
}

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(true); }

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const {
    Canvas* c = canvas();
    if (!c) return false;
    Vec3 origin, dir;
    if (!c->ScreenPointToRay(screen, origin, dir)) return false;
    const Mat4& m = transform()->localToWorldMatrix();
    Vec3 p0 = Vec3(m[3]);
    // The matrix's first two columns are the rectangle's axes in world space, so their cross
    // product is the normal of its plane.
    Vec3 n = glm::normalize(glm::cross(Vec3(m[0]), Vec3(m[1])));
    float denom = glm::dot(n, dir);
    if (std::fabs(denom) < 1e-6f) return false;
    float t = glm::dot(p0 - origin, n) / denom;
    Vec3 hit = origin + dir * t;
    // The hit lies in the rectangle's plane, so its local z is 0 up to rounding and can be
    // dropped.
    local = Vec2(glm::inverse(m) * Vec4(hit, 1.0f));
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ScreenPointToLocalPoint(screen, local) && rect().Contains(local);
}

Vec2 RectTransform::WorldToScreenPoint(Vec3 world) const {
    Canvas* c = canvas();
    // Without a canvas, world x and y pass for screen pixels.
    return c ? c->WorldToScreenPoint(world) : Vec2(world);
}

Vec2 RectTransform::ScreenCentre() const {
    Vec3 corners[4];
    GetWorldCorners(corners);
    return WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
}

} // namespace engine
