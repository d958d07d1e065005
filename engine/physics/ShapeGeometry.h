#pragma once
#include "engine/core/MathTypes.h"

#include <cstdint>

namespace engine {

/// A collider's shape placed in world space, sizes already scaled. Spheres and capsules are a
/// segment core (a == b for a sphere) swollen by `radius`; boxes are oriented boxes.
struct WorldShape {
    enum Type : uint8_t { Sphere, Capsule, Box };
    Type type = Sphere;
    Vec3 center{0.0f}; ///< sphere and box centre, capsule midpoint
    Vec3 a{0.0f};      ///< core segment start (sphere: the centre)
    Vec3 b{0.0f};      ///< core segment end
    float radius = 0;  ///< sphere and capsule radius; 0 for a box
    Mat3 axes{1.0f};   ///< box: columns are its local axes in world space
    Vec3 half{0.0f};   ///< box half extents

    bool isBox() const { return type == Box; }
    static WorldShape MakeSphere(const Vec3& c, float r);
    static WorldShape MakeCapsule(const Vec3& a, const Vec3& b, float r);
    static WorldShape MakeBox(const Vec3& c, const Mat3& axes, const Vec3& half);
};

/// A collider's shape in its own frame, centred on the frame's origin, sizes scaled.
struct ShapeDims {
    WorldShape::Type type = WorldShape::Sphere;
    int axis = 1;         ///< capsule: the local axis of its core (0 x, 1 y, 2 z)
    float radius = 0.5f;  ///< sphere and capsule
    float halfCore = 0;   ///< capsule: half the length of its core segment
    Vec3 half{0.5f};      ///< box half extents

    /// The shape with its frame at `position`, turned by `rotation` (columns: the frame's axes).
    WorldShape Place(const Vec3& position, const Mat3& rotation) const;
    /// Volume in cubic world units.
    float Volume() const;
};

/// Where a sweep first touches a shape: `distance` along the sweep, the touching point on the
/// shape and the shape's surface normal there (pointing back at the swept volume).
struct ShapeHit {
    float distance = 0;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
};

/// Exact tests between spheres, capsules and boxes: the trigger narrowphase and every scene query
/// run on these, never on the general convex machinery. All in world units.
class ShapeGeometry {
public:
    /// True when the shapes touch, interpenetrate or come within `margin` of each other.
    static bool Overlap(const WorldShape& s, const WorldShape& t, float margin = 0.0f);
    /// Separation of two shapes (0 when they overlap) with the nearest points on each.
    static float Closest(const WorldShape& s, const WorldShape& t, Vec3& onS, Vec3& onT);
    /// For overlapping shapes: a contact point, the normal pointing from t towards s, and the depth.
    static void Contact(const WorldShape& s, const WorldShape& t, Vec3& point, Vec3& normal, float& depth);
    /// The point of the shape nearest to p (p itself when inside).
    static Vec3 ClosestPoint(const WorldShape& s, const Vec3& p);
    static void Aabb(const WorldShape& s, Vec3& min, Vec3& max);

    /// Sweeps a sphere of `radius` (0: a ray) from `origin` along the unit `dir`. A shape that
    /// already holds the start is not hit, as with a ray starting inside a collider.
    static bool SphereCast(const WorldShape& s, const Vec3& origin, const Vec3& dir, float radius, float maxDistance,
                           ShapeHit& hit);
    /// Sweeps the capsule p1-p2 of `radius` along the unit `dir`; a shape it starts in is not hit.
    static bool CapsuleCast(const WorldShape& s, const Vec3& p1, const Vec3& p2, float radius, const Vec3& dir,
                            float maxDistance, ShapeHit& hit);

    /// Squared distance between segments p1-q1 and p2-q2, with the nearest points.
    static float SegmentSegment(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, Vec3& c1, Vec3& c2);
    static Vec3 ClosestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p);
};

} // namespace engine
