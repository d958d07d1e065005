#include "engine/physics/PhysicsScene.h"

#include "engine/physics/BulletAllocator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>

// PhysicsScene: the Bullet world, its settings and the scene-load hooks.

namespace engine {

namespace {
/// Contact manifolds and collision algorithms kept in Bullet's pools; beyond that it allocates.
constexpr int kPoolSize = 1024;
/// Seconds a body must stay below the sleep speeds before it sleeps (Bullet's default is 2).
constexpr float kTimeToSleep = 0.4f;

/// The broadphase filter: the layer matrix; never two colliders of one body; never a pair with no
/// body on either side (static against static reports nothing).
class LayerFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        int b0 = static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserIndex2();
        int b1 = static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserIndex2();
        return (b0 >= 0 || b1 >= 0) && b0 != b1;
    }
};

/// Bullet's narrowphase runs only where the solver needs it: solid pairs with a dynamic body.
/// Triggers and static/kinematic pairs are tested by our exact shape tests after the step.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!a->hasContactResponse() || !b->hasContactResponse()) return;
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    int mode = std::max(a->getUserIndex3() & 3, b->getUserIndex3() & 3);
    float f = PhysicMaterial::Combine(static_cast<PhysicMaterialCombine>(mode), a->getFriction(), b->getFriction());
    return std::clamp(f, 0.0f, 10.0f);
}

btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    int mode = std::max(a->getUserIndex3() >> 2 & 3, b->getUserIndex3() >> 2 & 3);
    float r = PhysicMaterial::Combine(static_cast<PhysicMaterialCombine>(mode), a->getRestitution(), b->getRestitution());
    return std::clamp(r, 0.0f, 1.0f);
}

/// Bullet's world, minus the box and pair updates at the start of its collision detection:
/// PhysicsScene::Step has done both before its own shape pass, on the same poses.
/// Its narrowphase visits only the pairs the solver needs, which the shape pass listed.
class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    SteppedWorld(btCollisionDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                 btCollisionConfiguration* c, const std::vector<btBroadphasePair*>& solverPairs)
        : btDiscreteDynamicsWorld(d, b, s, c), dispatcher_(d), solverPairs_(solverPairs) {}
    void performDiscreteCollisionDetection() override {
        btNearCallback near = dispatcher_->getNearCallback();
        for (btBroadphasePair* pair : solverPairs_) near(*pair, *dispatcher_, getDispatchInfo());
    }

private:
    btCollisionDispatcher* dispatcher_;
    const std::vector<btBroadphasePair*>& solverPairs_;
};
} // namespace

int MaterialBits(const PhysicMaterial& m) {
    return static_cast<int>(m.frictionCombine) | static_cast<int>(m.bounceCombine) << 2;
}

PhysicsScene::PhysicsScene() : contacts_(colliders_) {
    BulletAllocator::Install();
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPoolSize;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(info);
    filter_ = std::make_unique<LayerFilter>();
    gDeactivationTime = kTimeToSleep;
    gCalculateCombinedFrictionCallback = &CombineFriction;
    gCalculateCombinedRestitutionCallback = &CombineRestitution;
    CreateWorld();
}

PhysicsScene::~PhysicsScene() { DestroyWorld(); }

void PhysicsScene::CreateWorld() {
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    dispatcher_->setNearCallback(&NearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    // Moving leaves are fattened along their motion by their own size, so a body walking steadily
    // re-enters the tree (and re-finds its pairs) far less often.
    broadphase_->m_prediction = 1.0f;
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<SteppedWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get(),
                                            solverPairs_);
    world_->setGravity(ToBt(settings_.gravity));
    // Static colliders and triggers are moved (and their boxes updated) by us when they change.
    world_->setForceUpdateAllAabbs(false);
    // Joints pull their error back harder than the default so ragdolls hold together when flung.
    world_->getSolverInfo().m_erp = 0.8f;
}

void PhysicsScene::DestroyWorld() {
    if (!world_) return;
    // Emptying the pair cache first makes each removal below constant time instead of a walk over
    // every pair.
    btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    while (pairs.size() > 0) {
        btBroadphasePair& last = pairs[pairs.size() - 1];
        cache->removeOverlappingPair(last.m_pProxy0, last.m_pProxy1, dispatcher_.get());
    }
    for (Joint* j : joints_) {
        DestroyConstraint(j);
        j->dirty_ = true;
    }
    jointsDirty_ = true;
    for (size_t i = 0; i < proxies_.size(); ++i) {
        PhysicsProxy& p = proxies_[i];
        if (!p.live) continue;
        for (ColliderSlot& s : p.slots)
            if (Collider* c = s.collider) {
                c->proxy_ = c->slot_ = -1;
                c->attached_ = nullptr;
                MarkPending(c);
            }
        if (p.kind == ProxyKind::Body) {
            Rigidbody* rb = p.rb;
            if (btRigidBody* body = LiveBody(rb); body && !rb->kinematic_) {
                rb->velocity_ = FromBt(body->getLinearVelocity());
                rb->angularVelocity_ = FromBt(body->getAngularVelocity());
                rb->velocityDirty_ = true;
            }
            rb->proxy_ = -1;
            if (!rb->pending_ && rb->id_ >= 0) {
                rb->pending_ = true;
                pendingBodies_.push_back(rb->id_);
            }
        }
        DestroyProxy(static_cast<int>(i));
    }
    dirtyBodies_.clear();
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
}

// ---- settings ----

void PhysicsScene::UpdateFilter(PhysicsProxy& p) {
    btBroadphaseProxy* handle = p.object->getBroadphaseHandle();
    if (!handle) return;
    int mask = p.kind == ProxyKind::Body && p.slots.empty() ? 0 : static_cast<int>(settings_.layerMasks[p.layer]);
    // Re-adding drops the pairs the new filter forbids and finds the ones it allows.
    if (p.kind == ProxyKind::Body) {
        auto* body = static_cast<btRigidBody*>(p.object);
        world_->removeRigidBody(body);
        world_->addRigidBody(body, LayerGroup(p.layer), mask);
    } else {
        world_->removeCollisionObject(p.object);
        world_->addCollisionObject(p.object, LayerGroup(p.layer), mask);
        p.object->setActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsScene::ReAddAll() {
    filtersDirty_ = false;
    for (PhysicsProxy& p : proxies_)
        if (p.live && p.object) UpdateFilter(p);
}

void PhysicsScene::GravityChanged() {
    world_->setGravity(ToBt(settings_.gravity));
    for (int index : bodyProxies_) {
        PhysicsProxy& p = proxies_[index];
        if (!p.object || p.rb->kinematic_ || !p.rb->useGravity_) continue;
        auto* body = static_cast<btRigidBody*>(p.object);
        body->setGravity(ToBt(settings_.gravity));
        body->activate(true);
    }
}

PhysicsStats PhysicsScene::Stats() const {
    PhysicsStats s;
    s.colliders = static_cast<int>(colliders_.size() - freeColliderIds_.size());
    s.bodies = static_cast<int>(bodies_.size() - freeBodyIds_.size());
    for (int index : bodyProxies_) {
        const PhysicsProxy& p = proxies_[index];
        if (p.object && !p.rb->kinematic_ && p.object->isActive()) ++s.awakeBodies;
    }
    s.broadphasePairs = broadphase_->getOverlappingPairCache()->getNumOverlappingPairs();
    s.touching = static_cast<int>(contacts_.touchingCount());
    s.steps = steps_;
    s.contactEvents = contacts_.deliveredCount();
    return s;
}

void PhysicsScene::BeginSceneUnload() {
    contacts_.SetSuppressed(true);
    contacts_.ClearReceivers();
    DestroyWorld();
    CreateWorld();
}

void PhysicsScene::EndSceneLoad() { contacts_.SetSuppressed(false); }

} // namespace engine
