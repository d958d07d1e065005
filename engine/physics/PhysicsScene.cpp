#include "engine/physics/PhysicsScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
/// Contact manifolds and collision algorithms kept in Bullet's pools; beyond that it allocates.
constexpr int kPoolSize = 1024;
/// Solid pairs without a dynamic body touch within this gap (world units), so a body resting
/// exactly on a surface does not flicker in and out of contact.
constexpr float kContactOffset = 1e-3f;
constexpr float kSleepLinear = 0.1f;  // m/s
constexpr float kSleepAngular = 0.1f; // rad/s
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

// Material combine modes ride in user index 3: bits 0-1 friction, bits 2-3 bounce.
int MaterialBits(const PhysicMaterial& m) {
    return static_cast<int>(m.frictionCombine) | static_cast<int>(m.bounceCombine) << 2;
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

bool SameShape(const WorldShape& a, const WorldShape& b) {
    if (a.type != b.type) return false;
    if (a.type == WorldShape::Box) return a.center == b.center && a.axes == b.axes && a.half == b.half;
    return a.a == b.a && a.b == b.b && a.radius == b.radius;
}

btCollisionShape* MakeShape(const ShapeDims& d) {
    switch (d.type) {
    case WorldShape::Box: {
        auto* box = new btBoxShape(ToBt(d.half));
        float least = std::min(d.half.x, std::min(d.half.y, d.half.z));
        box->setMargin(std::min(0.04f, 0.25f * least));
        return box;
    }
    case WorldShape::Capsule:
        if (d.axis == 0) return new btCapsuleShapeX(d.radius, 2.0f * d.halfCore);
        if (d.axis == 2) return new btCapsuleShapeZ(d.radius, 2.0f * d.halfCore);
        return new btCapsuleShape(d.radius, 2.0f * d.halfCore);
    default: return new btSphereShape(d.radius);
    }
}

int Group(int layer) { return static_cast<int>(1u << layer); }

/// Linear drag 1 / (1 + drag·dt) per step, as Bullet's damping (1 − d)^dt.
float DampingFor(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

int SlotOf(const PhysicsProxy& p, int childIndex) {
    return p.slots.size() <= 1 || childIndex < 0 || childIndex >= static_cast<int>(p.slots.size()) ? 0 : childIndex;
}

/// A dense id for `item`: a freed one if any, else the next.
template <typename T> int TakeId(std::vector<T*>& table, std::vector<int>& freeIds, T* item) {
    if (freeIds.empty()) {
        table.push_back(item);
        return static_cast<int>(table.size()) - 1;
    }
    int id = freeIds.back();
    freeIds.pop_back();
    table[id] = item;
    return id;
}

btVector3 Factors(uint32_t constraints, uint32_t x, uint32_t y, uint32_t z) {
    return btVector3(constraints & x ? 0.0f : 1.0f, constraints & y ? 0.0f : 1.0f, constraints & z ? 0.0f : 1.0f);
}
} // namespace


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

// ---- proxies ----

int PhysicsScene::AllocProxy() {
    int index;
    if (!freeProxies_.empty()) {
        index = freeProxies_.back();
        freeProxies_.pop_back();
    } else {
        index = static_cast<int>(proxies_.size());
        proxies_.emplace_back();
    }
    proxies_[index].live = true;
    return index;
}

void PhysicsScene::DestroyProxy(int index) {
    PhysicsProxy& p = proxies_[index];
    if (p.object) {
        if (p.kind == ProxyKind::Body) world_->removeRigidBody(static_cast<btRigidBody*>(p.object));
        else world_->removeCollisionObject(p.object);
        delete p.object;
    }
    for (ColliderSlot& s : p.slots) delete s.shape;
    delete p.ownShape;
    UnlistProxy(index, p.kind == ProxyKind::Body ? bodyProxies_ : colliderProxies_);
    // The lists keep their capacity for the next proxy in this place: colliders switched off and
    // on again (a fighter's strike trigger) reuse it without allocating.
    std::vector<ColliderSlot> slots = std::move(p.slots);
    std::vector<int> triggers = std::move(p.triggers);
    slots.clear();
    triggers.clear();
    p = PhysicsProxy{};
    p.slots = std::move(slots);
    p.triggers = std::move(triggers);
    freeProxies_.push_back(index);
}

void PhysicsScene::ListProxy(int index, std::vector<int>& list) {
    proxies_[index].listIndex = static_cast<int>(list.size());
    list.push_back(index);
}

void PhysicsScene::UnlistProxy(int index, std::vector<int>& list) {
    int at = proxies_[index].listIndex;
    if (at < 0) return;
    int last = list.back();
    list[at] = last;
    proxies_[last].listIndex = at;
    list.pop_back();
    proxies_[index].listIndex = -1;
}

void PhysicsScene::MarkPending(Collider* c) {
    if (c->pending_) return;
    c->pending_ = true;
    pendingColliders_.push_back(static_cast<uint32_t>(c->id_));
}

void PhysicsScene::MarkShapeDirty(PhysicsProxy& p) {
    if (p.shapeDirty) return;
    // From now until the rebuild the component holds the body's velocity.
    if (auto* body = static_cast<btRigidBody*>(p.object); body && !p.rb->velocityDirty_) {
        bool wasDynamic = !body->isKinematicObject();
        p.rb->velocity_ = wasDynamic ? FromBt(body->getLinearVelocity()) : Vec3(0.0f);
        p.rb->angularVelocity_ = wasDynamic ? FromBt(body->getAngularVelocity()) : Vec3(0.0f);
        p.rb->velocityDirty_ = true;
    }
    p.shapeDirty = true;
    dirtyBodies_.push_back(static_cast<int>(&p - proxies_.data()));
}

// ---- registration ----

void PhysicsScene::AddCollider(Collider* c) {
    if (c->id_ >= 0) return;
    c->id_ = TakeId(colliders_, freeColliderIds_, c);
    MarkPending(c);
}

void PhysicsScene::RemoveCollider(Collider* c, bool report) {
    if (c->id_ < 0) return;
    uint32_t id = static_cast<uint32_t>(c->id_);
    contacts_.ForgetCollider(id, report); // handles taken now, while both sides are alive
    Detach(c);
    c->pending_ = false;
    colliders_[id] = nullptr;
    freeColliderIds_.push_back(c->id_);
    c->id_ = -1;
    contacts_.DeliverIfIdle();
}

void PhysicsScene::ColliderShapeChanged(Collider* c) {
    if (c->id_ < 0) return;
    Detach(c);
    MarkPending(c);
}

void PhysicsScene::ColliderTriggerChanged(Collider* c) {
    if (c->id_ < 0) return;
    contacts_.ForgetCollider(static_cast<uint32_t>(c->id_), true);
    Detach(c);
    MarkPending(c);
    contacts_.DeliverIfIdle();
}

void PhysicsScene::AddBody(Rigidbody* rb) {
    if (rb->id_ >= 0) return;
    rb->id_ = TakeId(bodies_, freeBodyIds_, rb);
    rb->pending_ = true;
    pendingBodies_.push_back(rb->id_);
}

void PhysicsScene::RemoveBody(Rigidbody* rb) {
    if (rb->id_ < 0) return;
    if (rb->proxy_ >= 0) {
        int index = rb->proxy_;
        PhysicsProxy& p = proxies_[index];
        DirtyJointsOf(rb);
        // Its colliders stay registered: they become static or join a body further up.
        for (ColliderSlot& s : p.slots)
            if (Collider* c = s.collider) {
                s.collider = nullptr;
                c->proxy_ = c->slot_ = -1;
                c->attached_ = nullptr;
                MarkPending(c);
            }
        std::vector<int> riders = std::move(p.triggers);
        for (int t : riders) {
            Collider* c = proxies_[t].slots[0].collider;
            DestroyProxy(t);
            c->proxy_ = c->slot_ = -1;
            c->attached_ = nullptr;
            MarkPending(c);
        }
        DestroyProxy(index);
    }
    bodies_[rb->id_] = nullptr;
    freeBodyIds_.push_back(rb->id_);
    rb->id_ = rb->proxy_ = -1;
    rb->pending_ = false;
    rb->velocity_ = rb->angularVelocity_ = Vec3(0.0f);
    rb->velocityDirty_ = false;
    rb->pendingForce_ = rb->pendingTorque_ = Vec3(0.0f);
}

void PhysicsScene::BodyTypeChanged(Rigidbody* rb) {
    if (rb->proxy_ >= 0) MarkShapeDirty(proxies_[rb->proxy_]);
}

void PhysicsScene::BodyPropertiesChanged(Rigidbody* rb) {
    if (rb->proxy_ < 0) return;
    PhysicsProxy& p = proxies_[rb->proxy_];
    if (p.object && !p.shapeDirty) ApplyBodyProperties(p);
}

btRigidBody* PhysicsScene::LiveBody(const Rigidbody* rb) const {
    if (rb->proxy_ < 0) return nullptr;
    const PhysicsProxy& p = proxies_[rb->proxy_];
    return p.object && !p.shapeDirty ? static_cast<btRigidBody*>(p.object) : nullptr;
}

const PhysicsProxy* PhysicsScene::ProxyOf(const Rigidbody* rb) const {
    return rb->proxy_ >= 0 ? &proxies_[rb->proxy_] : nullptr;
}

void PhysicsScene::Teleport(Rigidbody* rb, const Vec3* position, const Quat* rotation) {
    Transform* t = rb->transform();
    t->SetPositionAndRotation(position ? *position : t->position(), rotation ? *rotation : t->rotation());
    if (rb->proxy_ < 0 || !LiveBody(rb)) return;
    PhysicsProxy& p = proxies_[rb->proxy_];
    Pose tp{t->position(), t->rotation()};
    p.transformPose = tp;
    SetBodyPose(p, tp);
    auto* body = static_cast<btRigidBody*>(p.object);
    body->setInterpolationWorldTransform(body->getWorldTransform());
    p.version = t->version();
    p.previous = p.current = tp;
    UpdateSlotShapes(p, tp * p.comOffset);
    world_->updateSingleAabb(body);
}

Rigidbody* PhysicsScene::ResolveBody(const Collider* c) const {
    for (const Transform* t = c->transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->id_ >= 0 && rb->proxy_ >= 0) return rb;
    return nullptr;
}

void PhysicsScene::Detach(Collider* c) {
    if (c->proxy_ < 0) return;
    int index = c->proxy_;
    PhysicsProxy& p = proxies_[index];
    if (p.kind == ProxyKind::Body) {
        p.slots[c->slot_].collider = nullptr;
        MarkShapeDirty(p);
    } else {
        if (p.rb && p.rb->proxy_ >= 0) std::erase(proxies_[p.rb->proxy_].triggers, index);
        DestroyProxy(index);
    }
    c->proxy_ = c->slot_ = -1;
    c->attached_ = nullptr;
}

// ---- building ----

void PhysicsScene::ProcessPending() {
    if (pendingBodies_.empty() && pendingColliders_.empty() && dirtyBodies_.empty() && !jointsDirty_) return;
    // Bodies first, so colliders resolve to the nearest body.
    for (size_t i = 0; i < pendingBodies_.size(); ++i) {
        Rigidbody* rb = bodies_[pendingBodies_[i]];
        if (!rb || !rb->pending_) continue;
        rb->pending_ = false;
        CreateBodyProxy(rb);
        ClaimColliders(rb);
    }
    pendingBodies_.clear();
    for (size_t i = 0; i < pendingColliders_.size(); ++i) {
        Collider* c = colliders_[pendingColliders_[i]];
        if (!c || !c->pending_) continue;
        c->pending_ = false;
        PlaceCollider(c);
    }
    pendingColliders_.clear();
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
        PhysicsProxy& p = proxies_[dirtyBodies_[i]];
        if (p.live && p.kind == ProxyKind::Body && p.shapeDirty) BuildBodyShape(p);
    }
    dirtyBodies_.clear();
    if (jointsDirty_) {
        jointsDirty_ = false;
        for (Joint* j : joints_)
            if (j->dirty_) BuildJoint(j);
    }
}

void PhysicsScene::CreateBodyProxy(Rigidbody* rb) {
    int index = AllocProxy();
    PhysicsProxy& p = proxies_[index];
    p.kind = ProxyKind::Body;
    p.transform = rb->transform();
    p.rb = rb;
    p.layer = rb->gameObject()->layer();
    rb->proxy_ = index;
    ListProxy(index, bodyProxies_);
    MarkShapeDirty(proxies_[index]);
}

void PhysicsScene::ClaimColliders(Rigidbody* rb) {
    std::vector<Collider*> found;
    rb->gameObject()->GetComponentsInChildren(found, true);
    for (Collider* c : found) {
        if (c->id_ < 0 || c->pending_ || ResolveBody(c) != rb) continue;
        Detach(c);
        MarkPending(c);
    }
}

void PhysicsScene::PlaceCollider(Collider* c) {
    Rigidbody* owner = ResolveBody(c);
    if (!owner || c->isTrigger_) {
        CreateColliderProxy(c, owner);
        return;
    }
    int index = owner->proxy_;
    PhysicsProxy& p = proxies_[index];
    ColliderSlot slot;
    slot.collider = c;
    slot.layerBit = 1u << c->gameObject()->layer();
    p.slots.push_back(slot);
    c->proxy_ = index;
    c->slot_ = static_cast<int>(p.slots.size()) - 1;
    c->attached_ = owner;
    MarkShapeDirty(p);
}

void PhysicsScene::CreateColliderProxy(Collider* c, Rigidbody* owner) {
    Vec3 pos, scale;
    Quat rot;
    c->Frame(pos, rot, scale);
    int index = AllocProxy();
    PhysicsProxy& p = proxies_[index];
    bool trigger = c->isTrigger_;
    p.kind = trigger ? ProxyKind::Trigger : ProxyKind::Static;
    p.transform = c->transform();
    p.rb = owner;
    p.layer = c->gameObject()->layer();
    p.scale = scale;
    p.version = c->transform()->version();
    CacheRider(p, pos, rot);
    ColliderSlot& s = p.slots.emplace_back();
    s.collider = c;
    s.layerBit = 1u << p.layer;
    s.trigger = trigger;
    s.dims = c->Dims(scale);
    s.shape = MakeShape(s.dims);
    s.world = s.dims.Place(pos, glm::mat3_cast(rot));
    auto* obj = new btCollisionObject();
    obj->setCollisionShape(s.shape);
    obj->setWorldTransform(ToBt(Pose{pos, rot}));
    obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    obj->setFriction(c->material_.dynamicFriction);
    obj->setRestitution(c->material_.bounciness);
    obj->setUserIndex(index);
    obj->setUserIndex2(owner ? owner->id_ : -1);
    obj->setUserIndex3(MaterialBits(c->material_));
    p.object = obj;
    world_->addCollisionObject(obj, Group(p.layer), static_cast<int>(settings_.layerMasks[p.layer]));
    // Asleep as far as Bullet is concerned: it never recomputes the box; SyncColliderProxy does.
    obj->setActivationState(ISLAND_SLEEPING);
    ListProxy(index, colliderProxies_);
    c->proxy_ = index;
    c->slot_ = 0;
    c->attached_ = owner;
    if (owner) proxies_[owner->proxy_].triggers.push_back(index);
}

void PhysicsScene::BuildBodyShape(PhysicsProxy& p) {
    Rigidbody* rb = p.rb;
    Transform* t = p.transform;
    auto* body = static_cast<btRigidBody*>(p.object);
    if (body) world_->removeRigidBody(body);
    p.shapeDirty = false;

    // Drop the slots whose colliders left; rebuild the others from their current frames.
    size_t kept = 0;
    for (size_t r = 0; r < p.slots.size(); ++r) {
        if (!p.slots[r].collider) {
            delete p.slots[r].shape;
            continue;
        }
        p.slots[kept] = p.slots[r];
        p.slots[kept].collider->slot_ = static_cast<int>(kept);
        ++kept;
    }
    p.slots.resize(kept);
    Pose tp{t->position(), t->rotation()};
    p.transformPose = tp;
    Pose toLocal = tp.Inverse();
    float volume = 0.0f;
    Vec3 centroid(0.0f);
    for (ColliderSlot& s : p.slots) {
        Vec3 pos, scale;
        Quat rot;
        s.collider->Frame(pos, rot, scale);
        s.dims = s.collider->Dims(scale);
        s.local = toLocal * Pose{pos, rot};
        delete s.shape;
        s.shape = MakeShape(s.dims);
        float v = std::max(s.dims.Volume(), 1e-6f);
        volume += v;
        centroid += s.local.position * v;
    }

    btCollisionShape* oldOwn = p.ownShape;
    p.ownShape = nullptr;
    btCollisionShape* top;
    if (p.slots.empty()) {
        // A body of triggers only: it moves and carries them but touches nothing itself.
        p.comOffset = Pose{};
        top = p.ownShape = new btSphereShape(0.01f);
    } else if (p.slots.size() == 1) {
        // The shape's own frame is the body frame: no compound needed.
        p.comOffset = p.slots[0].local;
        p.slots[0].local = Pose{};
        top = p.slots[0].shape;
    } else {
        centroid /= volume;
        p.comOffset = Pose{centroid, QuatIdentity};
        auto* compound = new btCompoundShape(p.slots.size() > 8, static_cast<int>(p.slots.size()));
        for (ColliderSlot& s : p.slots) {
            s.local.position -= centroid;
            compound->addChildShape(ToBt(s.local), s.shape);
        }
        top = p.ownShape = compound;
    }

    float mass = rb->kinematic_ ? 0.0f : std::max(rb->mass_, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!rb->kinematic_) {
        if (p.slots.empty()) inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
        else top->calculateLocalInertia(mass, inertia);
    }
    if (!body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, top, inertia);
        body = new btRigidBody(info);
        body->setUserIndex(static_cast<int>(&p - proxies_.data()));
        body->setUserIndex2(rb->id_);
        p.object = body;
    } else {
        body->setCollisionShape(top);
        body->setMassProps(mass, inertia);
    }
    if (oldOwn != top) delete oldOwn;
    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb->kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    Pose bw = tp * p.comOffset;
    body->setCenterOfMassTransform(ToBt(bw));
    body->setInterpolationWorldTransform(ToBt(bw));
    const PhysicMaterial material = p.slots.empty() ? PhysicMaterial{} : p.slots[0].collider->material_;
    body->setFriction(material.dynamicFriction);
    body->setRestitution(material.bounciness);
    body->setUserIndex3(MaterialBits(material));
    p.layer = rb->gameObject()->layer();
    world_->addRigidBody(body, Group(p.layer), p.slots.empty() ? 0 : static_cast<int>(settings_.layerMasks[p.layer]));
    ApplyBodyProperties(p);
    body->setActivationState(ACTIVE_TAG);
    body->setDeactivationTime(0.0f);
    ApplyPendingMotion(rb, body);
    p.version = t->version();
    p.previous = p.current = tp;
    UpdateSlotShapes(p, bw);
    DirtyJointsOf(rb);
}

void PhysicsScene::ApplyBodyProperties(PhysicsProxy& p) {
    Rigidbody* rb = p.rb;
    auto* body = static_cast<btRigidBody*>(p.object);
    if (!rb->kinematic_) {
        float mass = std::max(rb->mass_, 1e-4f);
        btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
        if (!p.slots.empty()) body->getCollisionShape()->calculateLocalInertia(mass, inertia);
        body->setMassProps(mass, inertia);
        body->updateInertiaTensor();
    }
    if (rb->useGravity_ && !rb->kinematic_) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(ToBt(settings_.gravity));
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    body->setLinearFactor(Factors(rb->constraints_, FreezePositionX, FreezePositionY, FreezePositionZ));
    body->setAngularFactor(Factors(rb->constraints_, FreezeRotationX, FreezeRotationY, FreezeRotationZ));
    p.dampingStep = 0.0f; // converted again at the next step
    float thickness = 1e30f;
    for (const ColliderSlot& s : p.slots) {
        float t = s.dims.type == WorldShape::Box ? std::min(s.dims.half.x, std::min(s.dims.half.y, s.dims.half.z))
                                                 : s.dims.radius;
        thickness = std::min(thickness, t);
    }
    if (rb->ccd_ == CollisionDetectionMode::Continuous && !p.slots.empty()) {
        body->setCcdMotionThreshold(0.5f * thickness);
        body->setCcdSweptSphereRadius(0.8f * thickness);
    } else {
        body->setCcdMotionThreshold(0.0f);
        body->setCcdSweptSphereRadius(0.0f);
    }
    body->setSleepingThresholds(kSleepLinear, kSleepAngular);
}

void PhysicsScene::ApplyPendingMotion(Rigidbody* rb, btRigidBody* body) {
    if (!rb->kinematic_) {
        if (rb->velocityDirty_) {
            body->setLinearVelocity(ToBt(rb->velocity_) * body->getLinearFactor());
            body->setAngularVelocity(ToBt(rb->angularVelocity_) * body->getAngularFactor());
        }
        if (rb->pendingForce_ != Vec3(0.0f)) body->applyCentralForce(ToBt(rb->pendingForce_));
        if (rb->pendingTorque_ != Vec3(0.0f)) body->applyTorque(ToBt(rb->pendingTorque_));
    }
    rb->velocityDirty_ = false;
    rb->velocity_ = rb->angularVelocity_ = Vec3(0.0f);
    rb->pendingForce_ = rb->pendingTorque_ = Vec3(0.0f);
}

void PhysicsScene::UpdateFilter(PhysicsProxy& p) {
    btBroadphaseProxy* handle = p.object->getBroadphaseHandle();
    if (!handle) return;
    int mask = p.kind == ProxyKind::Body && p.slots.empty() ? 0 : static_cast<int>(settings_.layerMasks[p.layer]);
    // Re-adding drops the pairs the new filter forbids and finds the ones it allows.
    if (p.kind == ProxyKind::Body) {
        auto* body = static_cast<btRigidBody*>(p.object);
        world_->removeRigidBody(body);
        world_->addRigidBody(body, Group(p.layer), mask);
    } else {
        world_->removeCollisionObject(p.object);
        world_->addCollisionObject(p.object, Group(p.layer), mask);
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

// ---- joints ----

void PhysicsScene::AddJoint(Joint* j) {
    if (j->registered_) return;
    j->registered_ = true;
    joints_.push_back(j);
    JointChanged(j);
}

void PhysicsScene::RemoveJoint(Joint* j) {
    if (!j->registered_) return;
    DestroyConstraint(j);
    std::erase(joints_, j);
    j->registered_ = false;
    j->dirty_ = false;
}

void PhysicsScene::JointChanged(Joint* j) {
    if (!j->registered_) return;
    j->dirty_ = true;
    jointsDirty_ = true;
}

void PhysicsScene::DestroyConstraint(Joint* j) {
    auto* c = static_cast<btTypedConstraint*>(j->constraint_);
    if (!c) return;
    world_->removeConstraint(c);
    delete c;
    j->constraint_ = nullptr;
}

void PhysicsScene::DirtyJointsOf(const Rigidbody* rb) {
    for (Joint* j : joints_) {
        if (j->gameObject() != rb->gameObject() && j->connectedBody() != rb) continue;
        DestroyConstraint(j);
        JointChanged(j);
    }
}

void PhysicsScene::BuildJoint(Joint* j) {
    DestroyConstraint(j);
    j->dirty_ = false;
    Rigidbody* own = nullptr;
    for (const auto& comp : j->gameObject()->components())
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->id_ >= 0) own = rb;
    btRigidBody* a = own ? LiveBody(own) : nullptr;
    if (!a) return; // waits until its body is in the world
    Rigidbody* other = j->connectedBody();
    if (!other && j->connectedBody_.handle() != ObjectHandle{}) return; // its body was destroyed: broken off
    btRigidBody* b = nullptr;
    if (other) {
        b = LiveBody(other);
        if (!b) return;
    }
    Transform* t = j->transform();
    Vec3 anchor = t->TransformPoint(j->anchor());
    Vec3 axis = Mathf::Normalized(t->TransformDirection(j->axis()));
    if (glm::dot(axis, axis) < 0.5f) axis = t->right();
    btTransform toA = a->getWorldTransform().inverse();
    btTransform toB = b ? b->getWorldTransform().inverse() : btTransform::getIdentity();
    btTypedConstraint* c = nullptr;
    if (j->kind() == Joint::Kind::Hinge) {
        auto* h = static_cast<HingeJoint*>(j);
        btVector3 pivotA = toA * ToBt(anchor), axisA = toA.getBasis() * ToBt(axis);
        btHingeConstraint* hinge;
        if (b) hinge = new btHingeConstraint(*a, *b, pivotA, toB * ToBt(anchor), axisA, toB.getBasis() * ToBt(axis));
        else hinge = new btHingeConstraint(*a, pivotA, axisA);
        if (h->useLimits()) hinge->setLimit(h->limits().min * Mathf::Deg2Rad, h->limits().max * Mathf::Deg2Rad);
        c = hinge;
    } else {
        auto* cj = static_cast<CharacterJoint*>(j);
        Vec3 swing = t->TransformDirection(cj->swingAxis());
        swing -= axis * glm::dot(swing, axis);
        if (glm::dot(swing, swing) < 1e-8f) swing = std::fabs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
        swing = glm::normalize(swing - axis * glm::dot(swing, axis));
        Vec3 third = glm::cross(axis, swing);
        // Bullet's cone-twist frame: x twists, swing span 2 turns about y, swing span 1 about z.
        btMatrix3x3 basis(axis.x, swing.x, third.x, axis.y, swing.y, third.y, axis.z, swing.z, third.z);
        btTransform frame(basis, ToBt(anchor));
        auto* cone = b ? new btConeTwistConstraint(*a, *b, toA * frame, toB * frame)
                       : new btConeTwistConstraint(*a, toA * frame);
        float twist = std::max(std::fabs(cj->lowTwistLimit().limit), std::fabs(cj->highTwistLimit().limit));
        cone->setLimit(cj->swing2Limit().limit * Mathf::Deg2Rad, cj->swing1Limit().limit * Mathf::Deg2Rad,
                       twist * Mathf::Deg2Rad);
        c = cone;
    }
    world_->addConstraint(c, !j->enableCollision());
    j->constraint_ = c;
}

// ---- stepping ----

void PhysicsScene::SetBodyPose(PhysicsProxy& p, const Pose& transformPose) {
    auto* body = static_cast<btRigidBody*>(p.object);
    body->setWorldTransform(ToBt(transformPose * p.comOffset));
    if (!body->isKinematicObject()) body->setInterpolationWorldTransform(body->getWorldTransform());
    // A kinematic body keeps its interpolation pose: Bullet derives its velocity from the move.
    body->setActivationState(ACTIVE_TAG);
    body->setDeactivationTime(0.0f);
}

bool PhysicsScene::UpdateSlotShapes(PhysicsProxy& p, const Pose& objectPose) {
    bool changed = false;
    for (ColliderSlot& s : p.slots) {
        if (!s.collider) continue;
        Pose w = objectPose * s.local;
        WorldShape placed = s.dims.Place(w.position, glm::mat3_cast(w.rotation));
        if (!SameShape(placed, s.world)) {
            s.world = placed;
            changed = true;
        }
    }
    if (changed) p.shapeMovedAt = pass_;
    return changed;
}

bool PhysicsScene::RiderFrame(PhysicsProxy& p, Vec3& position, Quat& rotation) const {
    if (!p.riderValid || !p.rb || p.rb->proxy_ < 0) return false;
    const Transform* t = p.transform;
    const Transform* bt = p.rb->transform();
    if (bt->parent() || bt->localScale() != p.riderBodyScale) return false;
    if (t != bt && (t->parent() != bt || t->localPosition() != p.riderLocalPosition ||
                    t->localRotation() != p.riderLocalRotation || t->localScale() != p.riderLocalScale))
        return false;
    Pose frame = proxies_[p.rb->proxy_].transformPose * p.riderOffset;
    position = frame.position;
    rotation = frame.rotation;
    return true;
}

void PhysicsScene::CacheRider(PhysicsProxy& p, const Vec3& position, const Quat& rotation) {
    p.riderValid = false;
    if (!p.rb) return;
    Transform* t = p.transform;
    Transform* bt = p.rb->transform();
    if (bt->parent() || (t != bt && t->parent() != bt)) return;
    p.riderValid = true;
    p.riderOffset = Pose{bt->position(), bt->rotation()}.Inverse() * Pose{position, rotation};
    p.riderLocalPosition = t->localPosition();
    p.riderLocalRotation = t->localRotation();
    p.riderLocalScale = t->localScale();
    p.riderBodyScale = bt->localScale();
}

void PhysicsScene::SyncColliderProxy(PhysicsProxy& p) {
    uint32_t v = p.transform->version();
    if (v == p.version) return;
    p.version = v;
    ColliderSlot& s = p.slots[0];
    Vec3 pos, scale = p.scale;
    Quat rot;
    if (!RiderFrame(p, pos, rot)) {
        s.collider->Frame(pos, rot, scale);
        CacheRider(p, pos, rot);
    }
    if (scale != p.scale) {
        // Rescaled: a new shape in place; pairs made for the old one are dropped.
        p.scale = scale;
        s.dims = s.collider->Dims(scale);
        btCollisionShape* old = s.shape;
        s.shape = MakeShape(s.dims);
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(p.object->getBroadphaseHandle(), dispatcher_.get());
        p.object->setCollisionShape(s.shape);
        delete old;
        s.world = WorldShape{};
    }
    p.object->setWorldTransform(ToBt(Pose{pos, rot}));
    WorldShape placed = s.dims.Place(pos, glm::mat3_cast(rot));
    // A sphere or capsule turned about its own axis covers the same space: its box can stay.
    if (SameShape(placed, s.world)) return;
    s.world = placed;
    p.shapeMovedAt = pass_;
    world_->updateSingleAabb(p.object);
}

void PhysicsScene::SyncTransforms() {
    ProcessPending();
    for (int index : bodyProxies_) {
        PhysicsProxy& p = proxies_[index];
        uint32_t v = p.transform->version();
        if (v == p.version || !p.object) continue;
        Pose tp{p.transform->position(), p.transform->rotation()};
        p.transformPose = tp;
        SetBodyPose(p, tp);
        p.version = v;
        UpdateSlotShapes(p, tp * p.comOffset);
        world_->updateSingleAabb(p.object);
    }
    for (int index : colliderProxies_) SyncColliderProxy(proxies_[index]);
}

void PhysicsScene::SyncBodiesBeforeStep(float dt) {
    awakeBodies_ = 0;
    for (int index : bodyProxies_) {
        PhysicsProxy& p = proxies_[index];
        Rigidbody* rb = p.rb;
        Transform* t = p.transform;
        auto* body = static_cast<btRigidBody*>(p.object);
        if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
            Vec3 pos = rb->hasMovePosition_ ? rb->movePosition_ : t->position();
            Quat rot = rb->hasMoveRotation_ ? rb->moveRotation_ : t->rotation();
            rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
            t->SetPositionAndRotation(pos, rot);
        }
        uint32_t v = t->version();
        if (v != p.version) {
            Pose tp{t->position(), t->rotation()};
            p.transformPose = tp;
            SetBodyPose(p, tp);
            p.version = v;
            // Pairs are found now, before the shape pass.
            if (UpdateSlotShapes(p, tp * p.comOffset) || p.slots.size() != 1) world_->updateSingleAabb(body);
            if (!rb->kinematic_) p.previous = p.current = tp;
        }
        if (!rb->kinematic_) {
            p.awakeAtStep = body->isActive();
            if (p.awakeAtStep) {
                ++awakeBodies_;
                // Spin is capped before the solver runs, so joints see a consistent velocity.
                btVector3 w = body->getAngularVelocity();
                float maxW = rb->maxAngularVelocity_;
                if (w.length2() > maxW * maxW) body->setAngularVelocity(w * (maxW / w.length()));
                p.stepVelocity = FromBt(body->getLinearVelocity());
                if (p.dampingStep != dt) {
                    body->setDamping(DampingFor(rb->drag_, dt), DampingFor(rb->angularDrag_, dt));
                    p.dampingStep = dt;
                }
            }
        }
        int layer = rb->gameObject()->layer();
        if (layer != p.layer) {
            p.layer = layer;
            UpdateFilter(p);
        }
        for (ColliderSlot& s : p.slots)
            if (s.collider) s.layerBit = 1u << s.collider->gameObject()->layer();
    }
}

void PhysicsScene::WriteBackBodies() {
    for (int index : bodyProxies_) {
        PhysicsProxy& p = proxies_[index];
        Rigidbody* rb = p.rb;
        if (rb->kinematic_) continue;
        auto* body = static_cast<btRigidBody*>(p.object);
        bool awake = body->isActive();
        if (!p.awakeAtStep && !awake) continue;
        Pose bw = FromBt(body->getWorldTransform());
        Pose tp = bw * p.comOffset.Inverse();
        p.transformPose = tp;
        p.previous = awake ? p.current : tp;
        p.current = tp;
        p.transform->SetPositionAndRotation(tp.position, tp.rotation);
        p.version = p.transform->version();
        UpdateSlotShapes(p, bw);
        world_->updateSingleAabb(body);
        for (int t : p.triggers) SyncColliderProxy(proxies_[t]);
    }
}

void PhysicsScene::Step(float dt) {
    if (dt <= 0.0f) return;
    ++pass_;
    ProcessPending();
    if (filtersDirty_) ReAddAll();
    SyncBodiesBeforeStep(dt);
    for (int index : colliderProxies_) {
        PhysicsProxy& p = proxies_[index];
        SyncColliderProxy(p);
        int layer = p.slots[0].collider->gameObject()->layer();
        if (layer != p.layer) {
            p.layer = layer;
            p.slots[0].layerBit = 1u << layer;
            UpdateFilter(p);
        }
    }
    // Triggers and kinematic contacts are judged on the poses the solver's contacts come from
    // (before integration), so a kinematic body's trigger sees the box its capsule is pushing.
    broadphase_->calculateOverlappingPairs(dispatcher_.get());
    contacts_.BeginPass();
    needDynamics_ = awakeBodies_ > 0;
    ShapePass();
    if (needDynamics_) {
        world_->stepSimulation(dt, 0, dt);
    } else {
        // Every dynamic body sleeps and no moving kinematic body touches one: the solver would do
        // nothing. Keep what the skipped step maintains: the kinematic velocities.
        for (int index : bodyProxies_) {
            auto* body = static_cast<btRigidBody*>(proxies_[index].object);
            if (body->isKinematicObject() && body->isActive()) body->saveKinematicState(dt);
        }
    }
    WriteBackBodies();
    ManifoldPass();
    contacts_.EndPass();
    ++steps_;
    contacts_.Deliver();
}

void PhysicsScene::Interpolate() {
    float fixed = Time::fixedDeltaTime();
    float alpha = std::clamp((Time::time() - Time::fixedTime()) / fixed, 0.0f, 1.0f);
    for (int index : bodyProxies_) {
        PhysicsProxy& p = proxies_[index];
        Rigidbody* rb = p.rb;
        if (rb->interpolation_ != RigidbodyInterpolation::Interpolate || rb->kinematic_ || !p.object) continue;
        Transform* t = p.transform;
        if (t->version() != p.version) continue; // moved by hand since the step: leave it
        bool still = p.previous.position == p.current.position && p.previous.rotation == p.current.rotation;
        if (still && alpha > 0.0f && !static_cast<btRigidBody*>(p.object)->isActive()) continue;
        t->SetPositionAndRotation(glm::mix(p.previous.position, p.current.position, alpha),
                                  glm::slerp(p.previous.rotation, p.current.rotation, alpha));
        p.version = t->version();
    }
}

// ---- contacts ----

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
