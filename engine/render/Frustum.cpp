/*
 * Extracts six clip planes from a matrix and tests boxes against them.
 */
#include "engine/render/Frustum.h"

namespace engine {

Frustum::Frustum(const Mat4& m) {
    // Gribb-Hartmann: rows of the matrix combined; clip z in [-w, w].
    Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_[0] = r3 + r0;
    planes_[1] = r3 - r0;
    planes_[2] = r3 + r1;
    planes_[3] = r3 - r1;
    planes_[4] = r3 + r2;
    planes_[5] = r3 - r2;
    for (Vec4& p : planes_) {
        // Unit normals make plane distances true lengths; a degenerate plane is left undivided.
        float len = glm::length(Vec3(p));
        if (len > 1e-12f) p /= len;
    }
}

bool Frustum::Intersects(const Bounds& b) const {
    const Vec3& c = b.center();
    const Vec3& e = b.extents();
    for (const Vec4& p : planes_) {
        // The box's reach along the normal: extents (1, 2, 3) against normal (0, 1, 0) give 2.
        float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
        if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    }
    return true;
}

} // namespace engine
