/*
 * Static entry points for world settings and scene queries, kept as a thin layer over one shared
 * PhysicsWorld. A query checks its input, turns its arguments into a WorldShape and a QueryFilter,
 * and hands both to SceneQueries, which does the searching. Casts go through RunCast and overlap
 * tests through RunOverlap, so input checks and logging sit in one place. Refused input is logged
 * and gives an empty result, not an exception. Setters write into the scene's settings first and
 * then tell the scene what changed, where it has to react.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/SceneQueries.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
PhysicsScene& World() { return PhysicsWorld::Get().scene(); }
SceneQueries& Queries() { return PhysicsWorld::Get().queries(); }

// Resolves UseGlobal against the current setting at each query, so changing the flag affects the
// next query at once. The signed mask keeps its bits in the cast: -1 becomes 0xffffffff, which
// selects all 32 layers.
QueryFilter Filter(int layerMask, QueryTriggerInteraction q) {
    QueryFilter f;
    f.layerMask = static_cast<uint32_t>(layerMask);
    f.hitTriggers = q == QueryTriggerInteraction::Collide ||
                    (q == QueryTriggerInteraction::UseGlobal && World().settings().queriesHitTriggers);
    return f;
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// Checks a cast's inputs and normalises its direction.
bool CastInputs(const char* what, const Vec3& origin, const Vec3& direction, float radius, float maxDistance,
                Vec3& dir) {
    // One length test covers the whole direction: a NaN or infinite component makes the length
    // non-finite, and so do components so large that their squares overflow a float. The lower
    // bound keeps the division below away from zero.
    float len = glm::length(direction);
    if (!Finite(origin) || !std::isfinite(len) || len < 1e-12f) {
        Log::Error("Physics::{}: origin and direction must be finite and the direction non-zero", what);
        return false;
    }
    // Written as a negated >= so that a NaN radius fails too. An infinite distance passes, since
    // it is the default for casts.
    if (!(radius >= 0.0f) || std::isnan(maxDistance)) {
        Log::Error("Physics::{}: radius {} and distance {} must not be negative", what, radius, maxDistance);
        return false;
    }
    // Distances are therefore in world units, not multiples of the caller's vector: (0, 3, 4) has
    // length 5 and becomes (0, 0.6, 0.8).
    dir = direction / len;
    // A negative distance ends the cast here without a log line, and the caller sees no hits.
    return maxDistance >= 0.0f;
}

// Must pass before a layer is used as a row of the 32-entry matrix or as a shift count, because 32
// would be out of bounds for both.
bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer < 32) return true;
    Log::Error("Physics::{}: layer {} is out of range [0, 31]", what, layer);
    return false;
}

// Callers that need just one hit or a yes/no answer pass `nearest` as true; the All and NonAlloc
// forms pass false to get the full list. The result is a reference, so the callers here read or
// copy it before they return.
const std::vector<RaycastHit>& RunCast(const char* what, const WorldShape& caster, const Vec3& direction,
                                       float maxDistance, int layerMask, QueryTriggerInteraction q, bool nearest) {
    // Static because a reference to it is returned; a local list would be gone by then.
    static const std::vector<RaycastHit> none;
    Vec3 dir;
    if (!CastInputs(what, caster.center, direction, caster.radius, maxDistance, dir)) return none;
    return Queries().Cast(caster, dir, maxDistance, Filter(layerMask, q), nearest);
}

// Keeps the front of the sorted list: with 5 hits and room for 3, the 3 nearest are copied and 3
// is returned. Entries past the returned count keep their old contents, and an empty span gives 0.
int CopyHits(const std::vector<RaycastHit>& hits, std::span<RaycastHit> out) {
    size_t n = std::min(hits.size(), out.size());
    std::copy_n(hits.begin(), n, out.begin());
    return static_cast<int>(n);
}

// On a miss `hit` is left as the caller had it, so it is meaningful only after a true result.
bool First(const std::vector<RaycastHit>& hits, RaycastHit& hit) {
    if (hits.empty()) return false;
    hit = hits[0];
    return true;
}

// The overlap counterpart of RunCast. `any` is true for the Check functions, which look only at
// whether the list is empty.
const std::vector<Collider*>& RunOverlap(const char* what, const WorldShape& shape, int layerMask,
                                         QueryTriggerInteraction q, bool any) {
    static const std::vector<Collider*> none;
    if (!Finite(shape.a) || !Finite(shape.b) || !(shape.radius >= 0.0f)) {
        Log::Error("Physics::{}: the shape must be finite with a non-negative radius", what);
        return none;
    }
    return Queries().Overlap(shape, Filter(layerMask, q), any);
}
} // namespace

Vec3 Physics::gravity() { return World().settings().gravity; }

void Physics::SetGravity(const Vec3& g) {
    if (!Finite(g)) {
        Log::Error("Physics::SetGravity: ({}, {}, {}) is not finite", g.x, g.y, g.z);
        return;
    }
    // Stored before the notification because GravityChanged reads the setting back, passes it to
    // Bullet and to each built non-kinematic body that uses gravity, and wakes those bodies.
    World().settings().gravity = g;
    World().GravityChanged();
}

bool Physics::queriesHitTriggers() { return World().settings().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { World().settings().queriesHitTriggers = hit; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1, "IgnoreLayerCollision") || !ValidLayer(layer2, "IgnoreLayerCollision")) return;
    auto& masks = World().settings().layerMasks;
    // Both rows change together to keep the matrix symmetric. Ignoring 3 and 5 clears bit 5 in row
    // 3 and bit 3 in row 5. The broadphase filter needs both directions to agree, so restoring a
    // pair must set both bits again.
    if (ignore) {
        masks[layer1] &= ~(1u << layer2);
        masks[layer2] &= ~(1u << layer1);
    } else {
        masks[layer1] |= 1u << layer2;
        masks[layer2] |= 1u << layer1;
    }
    // This only marks the filters dirty; existing proxies take the new masks when the scene
    // re-adds them.
    World().LayerMatrixChanged();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1, "GetIgnoreLayerCollision") || !ValidLayer(layer2, "GetIgnoreLayerCollision")) return false;
    // The shift binds tighter than the &, so this picks bit `layer2` of the row. One row is enough
    // because IgnoreLayerCollision writes both.
    return (World().settings().layerMasks[layer1] >> layer2 & 1u) == 0;
}

int Physics::GetLayerCollisionMask(int layer) {
    if (!ValidLayer(layer, "GetLayerCollisionMask")) return 0;
    // A layer that collides with everything has mask 0xffffffff, which comes back as -1, the same
    // value as kAllLayers.
    return static_cast<int>(World().settings().layerMasks[layer]);
}

// Both notifications are needed since Bullet and the proxies hold their own copies of gravity and
// masks. The trigger flag needs none, as Filter reads it per query.
void Physics::ResetSettings() {
    World().settings() = PhysicsSettings{};
    World().GravityChanged();
    World().LayerMatrixChanged();
}

void Physics::SyncTransforms() { World().SyncTransforms(); }

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    // A ray is cast as a sphere of radius zero, so rays and sphere casts share one path.
    return !RunCast("Raycast", WorldShape::MakeSphere(origin, 0.0f), direction, maxDistance, layerMask, q, true).empty();
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return First(RunCast("Raycast", WorldShape::MakeSphere(origin, 0.0f), direction, maxDistance, layerMask, q, true), hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
    // Returning by value copies the list, so the caller's vector is independent of later queries.
    return RunCast("RaycastAll", WorldShape::MakeSphere(origin, 0.0f), direction, maxDistance, layerMask, q, false);
}

int Physics::RaycastNonAlloc(const Vec3& origin, const Vec3& direction, std::span<RaycastHit> results,
                             float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return CopyHits(RunCast("RaycastNonAlloc", WorldShape::MakeSphere(origin, 0.0f), direction, maxDistance, layerMask,
                            q, false),
                    results);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction q) {
    return First(RunCast("SphereCast", WorldShape::MakeSphere(origin, radius), direction, maxDistance, layerMask, q, true),
                 hit);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return RunCast("SphereCastAll", WorldShape::MakeSphere(origin, radius), direction, maxDistance, layerMask, q, false);
}

int Physics::SphereCastNonAlloc(const Vec3& origin, float radius, const Vec3& direction,
                                std::span<RaycastHit> results, float maxDistance, int layerMask,
                                QueryTriggerInteraction q) {
    return CopyHits(RunCast("SphereCastNonAlloc", WorldShape::MakeSphere(origin, radius), direction, maxDistance,
                            layerMask, q, false),
                    results);
}

bool Physics::CapsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
                          RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return First(RunCast("CapsuleCast", WorldShape::MakeCapsule(point1, point2, radius), direction, maxDistance,
                         layerMask, q, true),
                 hit);
}

std::vector<RaycastHit> Physics::CapsuleCastAll(const Vec3& point1, const Vec3& point2, float radius,
                                                const Vec3& direction, float maxDistance, int layerMask,
                                                QueryTriggerInteraction q) {
    return RunCast("CapsuleCastAll", WorldShape::MakeCapsule(point1, point2, radius), direction, maxDistance, layerMask,
                   q, false);
}

int Physics::CapsuleCastNonAlloc(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
                                 std::span<RaycastHit> results, float maxDistance, int layerMask,
                                 QueryTriggerInteraction q) {
    return CopyHits(RunCast("CapsuleCastNonAlloc", WorldShape::MakeCapsule(point1, point2, radius), direction,
                            maxDistance, layerMask, q, false),
                    results);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& position, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    return RunOverlap("OverlapSphere", WorldShape::MakeSphere(position, radius), layerMask, q, false);
}

int Physics::OverlapSphereNonAlloc(const Vec3& position, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction q) {
    // Same truncation as CopyHits, for collider pointers: the nearest ones that fit are kept.
    const auto& found = RunOverlap("OverlapSphereNonAlloc", WorldShape::MakeSphere(position, radius), layerMask, q, false);
    size_t n = std::min(found.size(), results.size());
    std::copy_n(found.begin(), n, results.begin());
    return static_cast<int>(n);
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                                           int layerMask, QueryTriggerInteraction q) {
    // The matrix conversion expects a unit quaternion; a scaled one would not give a pure
    // rotation. Taking absolute values lets half extents of (-1, 2, 3) act as (1, 2, 3).
    return RunOverlap("OverlapBox",
                      WorldShape::MakeBox(center, glm::mat3_cast(glm::normalize(orientation)), glm::abs(halfExtents)),
                      layerMask, q, false);
}

std::vector<Collider*> Physics::OverlapCapsule(const Vec3& point0, const Vec3& point1, float radius, int layerMask,
                                               QueryTriggerInteraction q) {
    return RunOverlap("OverlapCapsule", WorldShape::MakeCapsule(point0, point1, radius), layerMask, q, false);
}

bool Physics::CheckSphere(const Vec3& position, float radius, int layerMask, QueryTriggerInteraction q) {
    // Refused input also reads as false, meaning nothing touched. With default masks this skips
    // layer 2, which OverlapSphere includes.
    return !RunOverlap("CheckSphere", WorldShape::MakeSphere(position, radius), layerMask, q, true).empty();
}

bool Physics::CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation, int layerMask,
                       QueryTriggerInteraction q) {
    // Prepares the box exactly as OverlapBox does, so with equal arguments and an explicit mask
    // both test the same shape.
    return !RunOverlap("CheckBox",
                       WorldShape::MakeBox(center, glm::mat3_cast(glm::normalize(orientation)), glm::abs(halfExtents)),
                       layerMask, q, true)
                .empty();
}

bool Physics::CheckCapsule(const Vec3& start, const Vec3& end, float radius, int layerMask, QueryTriggerInteraction q) {
    return !RunOverlap("CheckCapsule", WorldShape::MakeCapsule(start, end, radius), layerMask, q, true).empty();
}

} // namespace engine
