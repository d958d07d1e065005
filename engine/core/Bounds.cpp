/*
 * Implements box arithmetic on a centre and half-sizes, where a negative x extent marks the empty
 * box that growing starts from.
 */
#include "engine/core/Bounds.h"

#include <cmath>

namespace engine {

Bounds Bounds::Empty() {
    Bounds b;
    b.extents_ = Vec3(-1.0f);
    return b;
}

// Expects mn <= mx on each axis: 2 and 6 give centre 4 and extent 2. Reversed x values would read
// as an empty box.
void Bounds::SetMinMax(const Vec3& mn, const Vec3& mx) {
    center_ = (mn + mx) * 0.5f;
    extents_ = (mx - mn) * 0.5f;
}

void Bounds::Encapsulate(const Vec3& p) {
    if (isEmpty()) {
        center_ = p;
        // A single point has zero extents, which no longer counts as empty.
        extents_ = Vec3(0.0f);
        return;
    }
    SetMinMax(glm::min(min(), p), glm::max(max(), p));
}

void Bounds::Encapsulate(const Bounds& o) {
    if (o.isEmpty()) return;
    if (isEmpty()) {
        *this = o;
        return;
    }
    SetMinMax(glm::min(min(), o.min()), glm::max(max(), o.max()));
}

// `amount` is added to the full size, so each face moves out by half of it.
void Bounds::Expand(float amount) { extents_ += Vec3(amount * 0.5f); }

bool Bounds::Contains(const Vec3& p) const {
    Vec3 d = glm::abs(p - center_);
    return d.x <= extents_.x && d.y <= extents_.y && d.z <= extents_.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vec3 d = glm::abs(o.center_ - center_);
    Vec3 r = o.extents_ + extents_;
    return d.x <= r.x && d.y <= r.y && d.z <= r.z;
}

Bounds Bounds::Transformed(const Mat4& m) const {
    if (isEmpty()) return *this;
    // Centre goes through the matrix; extents through its absolute linear part.
    Vec3 c = Vec3(m * Vec4(center_, 1.0f));
    Vec3 e(0.0f);
    // Each column is where one box axis ends up, and absolute values add up its furthest reach. A
    // square with extents 1 turned by 45 degrees gets about 1.41 on both axes.
    for (int col = 0; col < 3; ++col) e += glm::abs(Vec3(m[col])) * extents_[col];
    Bounds b;
    b.center_ = c;
    b.extents_ = e;
    return b;
}

float Bounds::SqrDistance(const Vec3& p) const {
    // Axes on which the point lies within the box clamp to 0. With extents 1 around the origin,
    // (3, 0, 0) gives 2 and a result of 4.
    Vec3 d = glm::max(glm::abs(p - center_) - extents_, Vec3(0.0f));
    return glm::dot(d, d);
}

} // namespace engine
