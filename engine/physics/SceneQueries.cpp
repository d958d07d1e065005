#include "engine/physics/SceneQueries.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
/// Casts further than this are clipped (world units); the broadphase works in floats.
constexpr float kFarthest = 1e5f;

bool Wanted(const Collider* c, const QueryFilter& f) {
    if (!c) return false;
    if ((f.layerMask >> c->gameObject()->layer() & 1u) == 0) return false;
    return f.hitTriggers || !c->isTrigger();
}

/// A static collider or trigger stands alone in its proxy, whose filter group is its layer: it can
/// be turned away without looking further. Bodies are checked collider by collider.
bool Skip(const btBroadphaseProxy* proxy, const QueryFilter& f) {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj->getInternalType() == btCollisionObject::CO_RIGID_BODY) return false;
    if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & f.layerMask) == 0) return true;
    return !f.hitTriggers && !obj->hasContactResponse();
}

/// Walks the tree leaves whose boxes, grown by the caster's box, the sweep line crosses.
class CastCallback final : public btBroadphaseRayCallback {
public:
    CastCallback(const std::vector<PhysicsProxy>& proxies, const WorldShape& caster, const Vec3& dir, float length,
                 const QueryFilter& filter, bool nearestOnly, std::vector<RaycastHit>& hits)
        : proxies_(proxies), caster_(caster), dir_(dir), filter_(filter), nearestOnly_(nearestOnly), hits_(hits) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (Skip(proxy, filter_)) return true;
        const PhysicsProxy& p = proxies_[static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex()];
        for (const ColliderSlot& s : p.slots) {
            if (!Wanted(s.collider, filter_)) continue;
            ShapeHit h;
            bool hit = caster_.type == WorldShape::Capsule
                           ? ShapeGeometry::CapsuleCast(s.world, caster_.a, caster_.b, caster_.radius, dir_, m_lambda_max, h)
                           : ShapeGeometry::SphereCast(s.world, caster_.center, dir_, caster_.radius, m_lambda_max, h);
            if (!hit) continue;
            RaycastHit r;
            r.point = h.point;
            r.normal = h.normal;
            r.distance = h.distance;
            r.collider = s.collider;
            r.rigidbody = s.collider->attachedRigidbody();
            r.transform = r.rigidbody ? r.rigidbody->transform() : s.collider->transform();
            if (nearestOnly_) {
                // Nothing beyond the nearest hit can matter any more.
                if (hits_.empty()) hits_.push_back(r);
                else hits_[0] = r;
                m_lambda_max = h.distance;
            } else {
                hits_.push_back(r);
            }
        }
        return true;
    }

private:
    const std::vector<PhysicsProxy>& proxies_;
    const WorldShape& caster_;
    Vec3 dir_;
    const QueryFilter& filter_;
    bool nearestOnly_;
    std::vector<RaycastHit>& hits_;
};

class OverlapCallback final : public btBroadphaseAabbCallback {
public:
    OverlapCallback(const std::vector<PhysicsProxy>& proxies, const WorldShape& shape, const QueryFilter& filter,
                    bool anyOnly, std::vector<OverlapFound>& found)
        : proxies_(proxies), shape_(shape), filter_(filter), anyOnly_(anyOnly), found_(found) {}

    bool process(const btBroadphaseProxy* proxy) override {
        if ((anyOnly_ && !found_.empty()) || Skip(proxy, filter_)) return false;
        const PhysicsProxy& p = proxies_[static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex()];
        for (const ColliderSlot& s : p.slots) {
            if (!Wanted(s.collider, filter_) || !ShapeGeometry::Overlap(shape_, s.world)) continue;
            Vec3 q = ShapeGeometry::ClosestPoint(s.world, shape_.center);
            found_.push_back({glm::length(q - shape_.center), s.collider});
            if (anyOnly_) return false;
        }
        return true;
    }

private:
    const std::vector<PhysicsProxy>& proxies_;
    const WorldShape& shape_;
    const QueryFilter& filter_;
    bool anyOnly_;
    std::vector<OverlapFound>& found_;
};
} // namespace

const std::vector<RaycastHit>& SceneQueries::Cast(const WorldShape& caster, const Vec3& dir, float maxDistance,
                                                  const QueryFilter& filter, bool nearestOnly) {
    scene_.ProcessPending();
    hits_.clear();
    float length = std::min(maxDistance, kFarthest);
    if (!(length >= 0.0f)) return hits_;
    Vec3 from = caster.center;
    Vec3 lo, hi;
    ShapeGeometry::Aabb(caster, lo, hi);
    CastCallback cb(scene_.proxies_, caster, dir, length, filter, nearestOnly, hits_);
    scene_.broadphase_->rayTest(ToBt(from), ToBt(from + dir * length), cb, ToBt(lo - from), ToBt(hi - from));
    std::sort(hits_.begin(), hits_.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits_;
}

const std::vector<Collider*>& SceneQueries::Overlap(const WorldShape& shape, const QueryFilter& filter, bool anyOnly) {
    scene_.ProcessPending();
    found_.clear();
    colliders_.clear();
    Vec3 lo, hi;
    ShapeGeometry::Aabb(shape, lo, hi);
    OverlapCallback cb(scene_.proxies_, shape, filter, anyOnly, found_);
    scene_.broadphase_->aabbTest(ToBt(lo), ToBt(hi), cb);
    std::sort(found_.begin(), found_.end(), [](const OverlapFound& a, const OverlapFound& b) { return a.distance < b.distance; });
    for (const OverlapFound& f : found_) colliders_.push_back(f.collider);
    return colliders_;
}

} // namespace engine
