#pragma once
#include "engine/physics/RaycastHit.h"
#include "engine/physics/ShapeGeometry.h"

#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class PhysicsScene;

/// What a query looks at.
struct QueryFilter {
    uint32_t layerMask = 0xffffffffu;
    bool hitTriggers = true;
};

/// A collider an overlap query found, with its distance from the query's centre.
struct OverlapFound {
    float distance;
    Collider* collider;
};

/// Casts and overlaps: the broadphase tree finds candidates, the exact shape tests decide. Results
/// come back sorted nearest first in buffers reused from query to query (no allocation once warm).
class SceneQueries {
public:
    explicit SceneQueries(PhysicsScene& scene) : scene_(scene) {}

    /// Sweeps `caster` (a sphere, radius 0 for a ray, or a capsule) along the unit `dir`.
    const std::vector<RaycastHit>& Cast(const WorldShape& caster, const Vec3& dir, float maxDistance,
                                        const QueryFilter& filter, bool nearestOnly);
    /// Colliders touching `shape`, nearest (to its centre) first; `anyOnly` stops at the first.
    const std::vector<Collider*>& Overlap(const WorldShape& shape, const QueryFilter& filter, bool anyOnly);

private:
    PhysicsScene& scene_;
    std::vector<RaycastHit> hits_;
    std::vector<OverlapFound> found_;
    std::vector<Collider*> colliders_;
};

} // namespace engine
