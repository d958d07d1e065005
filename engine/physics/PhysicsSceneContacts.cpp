#include "engine/physics/PhysicsScene.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

// PhysicsScene: the contact passes of a step, our exact shape tests and Bullet's manifolds.

namespace engine {

namespace {
/// Solid pairs without a dynamic body touch within this gap (world units), so a body resting
/// exactly on a surface does not flicker in and out of contact.
constexpr float kContactOffset = 1e-3f;

int SlotOf(const PhysicsProxy& p, int childIndex) {
    return p.slots.size() <= 1 || childIndex < 0 || childIndex >= static_cast<int>(p.slots.size()) ? 0 : childIndex;
}
} // namespace

Vec3 PhysicsScene::ContactVelocity(const PhysicsProxy& p) const {
    const PhysicsProxy* body = &p;
    if (p.kind != ProxyKind::Body) {
        if (!p.rb || p.rb->proxy_ < 0) return Vec3(0.0f);
        body = &proxies_[p.rb->proxy_];
    }
    if (!body->object) return Vec3(0.0f);
    if (body->rb->kinematic_) return FromBt(static_cast<const btRigidBody*>(body->object)->getLinearVelocity());
    return body->awakeAtStep ? body->stepVelocity : Vec3(0.0f);
}

void PhysicsScene::Confirm(const ColliderSlot& sa, const ColliderSlot& sb, const PhysicsProxy& a,
                           const PhysicsProxy& b, ContactTracker::Kind kind) {
    ContactTracker::Event* e =
        contacts_.Touch(static_cast<uint32_t>(sa.collider->id_), static_cast<uint32_t>(sb.collider->id_), kind);
    if (!e || kind != ContactTracker::Kind::Collision) return;
    float depth;
    ShapeGeometry::Contact(sa.world, sb.world, e->point[0], e->normal[0], depth);
    e->separation[0] = -depth;
    e->count = 1;
    e->relativeVelocity = ContactVelocity(b) - ContactVelocity(a);
}

bool PhysicsScene::TestSlots(const PhysicsProxy& a, const PhysicsProxy& b, ContactTracker::Kind kind) {
    float margin = kind == ContactTracker::Kind::Collision ? kContactOffset : 0.0f;
    bool any = false;
    for (const ColliderSlot& sa : a.slots) {
        if (!sa.collider) continue;
        for (const ColliderSlot& sb : b.slots) {
            if (!sb.collider || !ShapeGeometry::Overlap(sa.world, sb.world, margin)) continue;
            any = true;
            Confirm(sa, sb, a, b, kind);
        }
    }
    return any;
}

void PhysicsScene::TouchManifold(const btPersistentManifold* m) {
    const PhysicsProxy& p0 = proxies_[m->getBody0()->getUserIndex()];
    const PhysicsProxy& p1 = proxies_[m->getBody1()->getUserIndex()];
    if (p0.slots.empty() || p1.slots.empty()) return;
    int n = m->getNumContacts();
    // With one collider a side every point is the same pair: one lookup does.
    bool single = p0.slots.size() == 1 && p1.slots.size() == 1;
    for (int k = 0; k < (single ? 1 : n); ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        int s0 = SlotOf(p0, pt.m_index0), s1 = SlotOf(p1, pt.m_index1);
        Collider* c0 = p0.slots[s0].collider;
        Collider* c1 = p1.slots[s1].collider;
        if (!c0 || !c1) continue;
        ContactTracker::Event* e = contacts_.Touch(static_cast<uint32_t>(c0->id_), static_cast<uint32_t>(c1->id_),
                                                   ContactTracker::Kind::Collision);
        if (!e) continue;
        // A new contact: report every point this collider pair has in the manifold.
        for (int q = 0; q < n && e->count < 4; ++q) {
            const btManifoldPoint& pq = m->getContactPoint(q);
            if (SlotOf(p0, pq.m_index0) != s0 || SlotOf(p1, pq.m_index1) != s1) continue;
            int i = e->count++;
            e->point[i] = 0.5f * FromBt(pq.getPositionWorldOnA() + pq.getPositionWorldOnB());
            e->normal[i] = FromBt(pq.m_normalWorldOnB); // from body 1 towards body 0
            e->separation[i] = pq.getDistance();
            e->impulse += e->normal[i] * pq.getAppliedImpulse();
        }
        e->relativeVelocity = ContactVelocity(p1) - ContactVelocity(p0);
    }
}

void PhysicsScene::ShapePass() {
    solverPairs_.clear();
    btBroadphasePairArray& pairs = broadphase_->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair& bp = pairs[i];
        const PhysicsProxy& a = proxies_[static_cast<btCollisionObject*>(bp.m_pProxy0->m_clientObject)->getUserIndex()];
        const PhysicsProxy& b = proxies_[static_cast<btCollisionObject*>(bp.m_pProxy1->m_clientObject)->getUserIndex()];
        ContactTracker::Kind kind = ContactTracker::Kind::Trigger;
        if (a.kind != ProxyKind::Trigger && b.kind != ProxyKind::Trigger) {
            bool dynamicA = a.kind == ProxyKind::Body && !a.rb->kinematic_;
            bool dynamicB = b.kind == ProxyKind::Body && !b.rb->kinematic_;
            if (dynamicA || dynamicB) {
                // Bullet's contacts; a kinematic body that moved next to a sleeping one may push it.
                solverPairs_.push_back(&bp);
                const PhysicsProxy& other = dynamicA ? b : a;
                if (other.kind == ProxyKind::Body && other.shapeMovedAt == pass_ && !other.slots.empty())
                    needDynamics_ = true;
                continue;
            }
            kind = ContactTracker::Kind::Collision;
        }
        if (a.slots.size() != 1 || b.slots.size() != 1) {
            TestSlots(a, b, kind);
            continue;
        }
        // One collider a side: the pair remembers its last test (pass << 1 | touching), and while
        // neither shape has changed since, that answer still holds.
        auto info = reinterpret_cast<uintptr_t>(bp.m_internalInfo1);
        uint64_t tested = info >> 1;
        if (info != 0 && a.shapeMovedAt < tested && b.shapeMovedAt < tested) {
            if (info & 1) Confirm(a.slots[0], b.slots[0], a, b, kind);
            continue;
        }
        bool touching = TestSlots(a, b, kind);
        bp.m_internalInfo1 = reinterpret_cast<void*>(static_cast<uintptr_t>(pass_ << 1 | (touching ? 1 : 0)));
    }
}

void PhysicsScene::ManifoldPass() {
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (m->getNumContacts() > 0) TouchManifold(m);
    }
}

} // namespace engine
