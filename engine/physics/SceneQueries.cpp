#include "engine/physics/SceneQueries.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace engine {

namespace {
/// Casts further than this are clipped (world units); the broadphase works in floats.
constexpr float kFarthest = 1e5f;

bool Wanted(const ColliderSlot& s, const QueryFilter& f) {
    return s.collider && (f.layerMask & s.layerBit) != 0 && (f.hitTriggers || !s.trigger);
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
            if (!Wanted(s, filter_)) continue;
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
            if (!Wanted(s, filter_) || !ShapeGeometry::Overlap(shape_, s.world)) continue;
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
/// Entry and exit distances of the sweep line through the box [mn, mx] (the caster's offsets
/// folded into lo and hi); the line misses it when entry > exit.
#if defined(__SSE2__)
inline void SlabSse(const btScalar* mn, const btScalar* mx, __m128 lo, __m128 hi, __m128 inv, float& t0, float& t1) {
    __m128 a = _mm_mul_ps(_mm_add_ps(_mm_loadu_ps(mn), lo), inv);
    __m128 b = _mm_mul_ps(_mm_add_ps(_mm_loadu_ps(mx), hi), inv);
    // Lane 3 is padding: overwrite it with lane 2 before the horizontal min and max.
    __m128 near = _mm_min_ps(a, b), far = _mm_max_ps(a, b);
    near = _mm_shuffle_ps(near, near, _MM_SHUFFLE(2, 2, 1, 0));
    far = _mm_shuffle_ps(far, far, _MM_SHUFFLE(2, 2, 1, 0));
    near = _mm_max_ps(near, _mm_shuffle_ps(near, near, _MM_SHUFFLE(2, 1, 0, 3)));
    near = _mm_max_ps(near, _mm_shuffle_ps(near, near, _MM_SHUFFLE(1, 0, 3, 2)));
    far = _mm_min_ps(far, _mm_shuffle_ps(far, far, _MM_SHUFFLE(2, 1, 0, 3)));
    far = _mm_min_ps(far, _mm_shuffle_ps(far, far, _MM_SHUFFLE(1, 0, 3, 2)));
    t0 = _mm_cvtss_f32(near);
    t1 = _mm_cvtss_f32(far);
}
#else
inline void SlabScalar(const btScalar* mn, const btScalar* mx, const float* lo, const float* hi, const float* inv,
                       float& t0, float& t1) {
    t0 = -std::numeric_limits<float>::infinity();
    t1 = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        float a = (mn[i] + lo[i]) * inv[i], b = (mx[i] + hi[i]) * inv[i];
        t0 = std::max(t0, std::min(a, b));
        t1 = std::min(t1, std::max(a, b));
    }
}
#endif
/// Our own walk of a broadphase tree for a sweep (templated so the leaf call is direct).
template <typename Callback>
void WalkRay(const btDbvtNode* root, const Vec3& from, const Vec3& inv, const Vec3& growLo, const Vec3& growHi,
             Callback& cb) {
    if (!root) return;
    // Our own walk of the broadphase tree: each node's box, grown by the caster's, against the
    // sweep line; the reach shrinks as hits come in and prunes the rest.
    const float offLo[4] = {-growHi.x - from.x, -growHi.y - from.y, -growHi.z - from.z, 0.0f};
    const float offHi[4] = {-growLo.x - from.x, -growLo.y - from.y, -growLo.z - from.z, 0.0f};
    const float in[4] = {inv.x, inv.y, inv.z, 0.0f};
#if defined(__SSE2__)
    const __m128 vLo = _mm_loadu_ps(offLo), vHi = _mm_loadu_ps(offHi), vIn = _mm_loadu_ps(in);
#endif
    constexpr int kStack = 64;
    const btDbvtNode* stack[kStack];
    int n = 0;
    stack[n++] = root;
    while (n > 0) {
        const btDbvtNode* node = stack[--n];
        const btScalar* mn = node->volume.Mins().m_floats;
        const btScalar* mx = node->volume.Maxs().m_floats;
        float t0, t1;
#if defined(__SSE2__)
        SlabSse(mn, mx, vLo, vHi, vIn, t0, t1);
#else
        SlabScalar(mn, mx, offLo, offHi, in, t0, t1);
#endif
        t0 = std::max(0.0f, t0);
        t1 = std::min(cb.m_lambda_max, t1);
        if (t0 <= t1 && !node->isinternal()) {
            // A moving leaf's box is fattened for the broadphase: test the proxy's exact box too.
            const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
#if defined(__SSE2__)
            SlabSse(proxy->m_aabbMin.m_floats, proxy->m_aabbMax.m_floats, vLo, vHi, vIn, t0, t1);
#else
            SlabScalar(proxy->m_aabbMin.m_floats, proxy->m_aabbMax.m_floats, offLo, offHi, in, t0, t1);
#endif
            if (std::max(0.0f, t0) <= std::min(cb.m_lambda_max, t1)) cb.process(proxy);
            continue;
        }
        if (t0 > t1) continue;
        if (n + 2 <= kStack) {
            stack[n++] = node->childs[0];
            stack[n++] = node->childs[1];
        } else { // a very deep tree: carry on below in a fresh walk
            WalkRay(node->childs[0], from, inv, growLo, growHi, cb);
            WalkRay(node->childs[1], from, inv, growLo, growHi, cb);
        }
    }
}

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
    constexpr float kHuge = std::numeric_limits<float>::max();
    Vec3 inv(dir.x != 0.0f ? 1.0f / dir.x : kHuge, dir.y != 0.0f ? 1.0f / dir.y : kHuge,
             dir.z != 0.0f ? 1.0f / dir.z : kHuge);
    for (const btDbvt& tree : scene_.broadphase_->m_sets) WalkRay(tree.m_root, from, inv, lo - from, hi - from, cb);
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
