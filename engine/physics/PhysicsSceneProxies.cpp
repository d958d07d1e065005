/*
 * Gives colliders and rigidbodies dense ids and builds their Bullet objects lazily. Most changes
 * only queue an id or mark a body dirty; ProcessPending then works through bodies, colliders, body
 * shapes and joints, in that order. A solid collider under a body becomes a slot of that body's
 * proxy, while a trigger or a collider without a body gets a one-slot proxy of its own. Proxies
 * are named by index, which the Bullet objects carry as their user index, and freed indices are
 * reused.
 */
#include "engine/physics/PhysicsScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

// PhysicsScene: colliders and bodies registered by their components, and their Bullet objects.

namespace engine {

namespace {
constexpr float kSleepLinear = 0.1f;  // m/s
constexpr float kSleepAngular = 0.1f; // rad/s

/// A dense id for `item`: a freed one if any, else the next.
template <typename T> int TakeId(std::vector<T*>& table, std::vector<int>& freeIds, T* item) {
    if (freeIds.empty()) {
        table.push_back(item);
        return static_cast<int>(table.size()) - 1;
    }
    // The id freed last goes out first: with 2 and 5 free, in that order, the item gets 5 and the
    // table does not grow.
    int id = freeIds.back();
    freeIds.pop_back();
    table[id] = item;
    return id;
}

// A set bit freezes its axis: with only the y bit set the result is (1, 0, 1).
btVector3 Factors(uint32_t constraints, uint32_t x, uint32_t y, uint32_t z) {
    return btVector3(constraints & x ? 0.0f : 1.0f, constraints & y ? 0.0f : 1.0f, constraints & z ? 0.0f : 1.0f);
}
} // namespace

// The caller owns the shape. Bullet measures a capsule between the centres of its end spheres, so
// radius 0.5 and halfCore 0.5 give a height of 1 and a total length of 2.
btCollisionShape* MakeShape(const ShapeDims& d) {
    switch (d.type) {
    case WorldShape::Box: {
        auto* box = new btBoxShape(ToBt(d.half));
        float least = std::min(d.half.x, std::min(d.half.y, d.half.z));
        // Keeps the margin well inside thin boxes: a least half extent of 0.05 gives 0.0125, and
        // from 0.16 up it stays 0.04.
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

// ---- proxies ----

int PhysicsScene::AllocProxy() {
    int index;
    if (!freeProxies_.empty()) {
        index = freeProxies_.back();
        freeProxies_.pop_back();
    } else {
        index = static_cast<int>(proxies_.size());
        // Growing the array may move every proxy, so take references to proxies only after
        // AllocProxy has returned.
        proxies_.emplace_back();
    }
    proxies_[index].live = true;
    return index;
}

// Frees the Bullet object before the shapes it points to. The colliders' own proxy_ and slot_ are
// left as they are, so callers must reset them.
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

// Removes in constant time by moving the last entry into the gap: taking 4 out of {4, 7, 9} leaves
// {9, 7}, with 9 now at place 0. The entry's own listIndex is reset last, which also covers
// removing the last one.
void PhysicsScene::UnlistProxy(int index, std::vector<int>& list) {
    int at = proxies_[index].listIndex;
    if (at < 0) return;
    int last = list.back();
    list[at] = last;
    proxies_[last].listIndex = at;
    list.pop_back();
    proxies_[index].listIndex = -1;
}

// The flag stops a second entry while one is waiting. Ids are queued instead of pointers, so a
// collider removed in the meantime leaves a null table entry and not a dangling pointer.
void PhysicsScene::MarkPending(Collider* c) {
    if (c->pending_) return;
    c->pending_ = true;
    pendingColliders_.push_back(static_cast<uint32_t>(c->id_));
}

// Until BuildBodyShape runs, LiveBody returns null for this body. The argument must be an element
// of proxies_, because its index is worked out from its address.
void PhysicsScene::MarkShapeDirty(PhysicsProxy& p) {
    if (p.shapeDirty) return;
    // From now until the rebuild the component holds the body's velocity.
    if (auto* body = static_cast<btRigidBody*>(p.object); body && !p.rb->velocityDirty_) {
        // Asks the Bullet object, since rb->kinematic_ may already hold the new type. A body that
        // was kinematic hands over zero, so it starts from rest if it turns dynamic.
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
    // Comes last, when the collider is detached and its id is given up.
    contacts_.DeliverIfIdle();
}

void PhysicsScene::ColliderShapeChanged(Collider* c) {
    if (c->id_ < 0) return;
    Detach(c);
    MarkPending(c);
}

// Unlike a change of shape, a switch between solid and trigger also ends the current contacts, as
// a contact is tracked with its kind.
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

// Takes the body out but keeps its colliders registered: each one, solid or trigger, is queued and
// finds its new owner in PlaceCollider.
void PhysicsScene::RemoveBody(Rigidbody* rb) {
    if (rb->id_ < 0) return;
    if (rb->proxy_ >= 0) {
        int index = rb->proxy_;
        PhysicsProxy& p = proxies_[index];
        // Must come before DestroyProxy deletes the Bullet body that the constraints refer to.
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
            // Read before DestroyProxy, which empties the slot list.
            Collider* c = proxies_[t].slots[0].collider;
            DestroyProxy(t);
            c->proxy_ = c->slot_ = -1;
            c->attached_ = nullptr;
            MarkPending(c);
        }
        DestroyProxy(index);
    }
    // If the body was still waiting, its id stays in pendingBodies_; the null entry here makes
    // ProcessPending pass over it.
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
    // A body that is unbuilt or due for a rebuild is skipped, because BuildBodyShape applies the
    // properties itself.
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

// A null position or rotation keeps the current one. For a body that is not live, writing the
// Transform is enough, since BuildBodyShape reads its pose from there.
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
    // Both poses take the new place, so no movement is left between them.
    p.previous = p.current = tp;
    // Slots are placed relative to the centre of mass, so the Transform's pose is first shifted by
    // comOffset.
    UpdateSlotShapes(p, tp * p.comOffset);
    // Refreshes the broadphase box now, so it does not stay at the old place until the next step.
    world_->updateSingleAabb(body);
}

// Walks up from the collider's own object and returns the nearest body that already has a proxy. A
// body still waiting for one is passed over.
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
        // The slot is emptied but not erased, so the slot_ of the other colliders stays valid
        // until BuildBodyShape closes the gap.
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
    // Each stage feeds a later one: new bodies claim and queue colliders, placed colliders dirty
    // their body, and rebuilt bodies dirty their joints.
    if (pendingBodies_.empty() && pendingColliders_.empty() && dirtyBodies_.empty() && !jointsDirty_) return;
    // Bodies first, so colliders resolve to the nearest body.
    for (size_t i = 0; i < pendingBodies_.size(); ++i) {
        Rigidbody* rb = bodies_[pendingBodies_[i]];
        // An id removed and taken again before this runs is queued twice; the flag lets only the
        // first entry build it.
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
        // The index may have been freed or given to another proxy since it was queued, so its
        // state is checked again.
        if (p.live && p.kind == ProxyKind::Body && p.shapeDirty) BuildBodyShape(p);
    }
    dirtyBodies_.clear();
    if (jointsDirty_) {
        jointsDirty_ = false;
        for (Joint* j : joints_)
            if (j->dirty_) BuildJoint(j);
    }
}

// Makes only the bookkeeping. The dirty mark at the end leads BuildBodyShape to create the Bullet
// body later in the same ProcessPending.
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

// Moves colliders that were placed before this body existed, as statics or under a body further
// up. Those with a nearer body resolve to that one and are left alone, and those still queued will
// find their owner anyway.
void PhysicsScene::ClaimColliders(Rigidbody* rb) {
    std::vector<Collider*> found;
    rb->gameObject()->GetComponentsInChildren(found, true);
    for (Collider* c : found) {
        if (c->id_ < 0 || c->pending_ || ResolveBody(c) != rb) continue;
        Detach(c);
        MarkPending(c);
    }
}

// A trigger gets its own proxy even under a body, so it never becomes part of the body's collision
// shape or mass.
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
    // Without contact response a trigger still produces overlap pairs but pushes nothing.
    obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    obj->setFriction(c->material_.dynamicFriction);
    obj->setRestitution(c->material_.bounciness);
    obj->setUserIndex(index);
    obj->setUserIndex2(owner ? owner->id_ : -1);
    obj->setUserIndex3(MaterialBits(c->material_));
    p.object = obj;
    world_->addCollisionObject(obj, LayerGroup(p.layer), static_cast<int>(settings_.layerMasks[p.layer]));
    // Asleep as far as Bullet is concerned: it never recomputes the box; SyncColliderProxy does.
    obj->setActivationState(ISLAND_SLEEPING);
    ListProxy(index, colliderProxies_);
    c->proxy_ = index;
    c->slot_ = 0;
    c->attached_ = owner;
    // Lets RemoveBody find the triggers that ride on this body; Detach takes the index out again.
    if (owner) proxies_[owner->proxy_].triggers.push_back(index);
}

// Builds the Bullet body on first use and afterwards reuses the same object with new shapes.
// Bullet's frame sits at the centre of mass, and comOffset is that frame seen from the Transform,
// so the Bullet pose is the Transform's pose times comOffset.
void PhysicsScene::BuildBodyShape(PhysicsProxy& p) {
    Rigidbody* rb = p.rb;
    Transform* t = p.transform;
    auto* body = static_cast<btRigidBody*>(p.object);
    // The world must not hold the body while its shapes are deleted and replaced below.
    if (body) world_->removeRigidBody(body);
    p.shapeDirty = false;

    // Drop the slots whose colliders left; rebuild the others from their current frames.
    size_t kept = 0;
    for (size_t r = 0; r < p.slots.size(); ++r) {
        if (!p.slots[r].collider) {
            delete p.slots[r].shape;
            continue;
        }
        // Closes gaps in order: slots A, empty, C become A, C, and C's slot_ goes from 2 to 1. The
        // resize then drops stale copies without freeing shapes, which the kept slots now hold.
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
        // The floor keeps the total above zero, so the centroid division holds even for flat
        // shapes.
        float v = std::max(s.dims.Volume(), 1e-6f);
        volume += v;
        centroid += s.local.position * v;
    }

    // Kept alive until the body has switched to its new shape, then deleted.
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
        // Weighted by volume: volume 1 at x = 0 and volume 3 at x = 4 give 12 / 4 = 3, so the
        // children end up at -3 and 1.
        centroid /= volume;
        p.comOffset = Pose{centroid, QuatIdentity};
        // The first argument turns on Bullet's tree over the children, used here from nine
        // colliders up.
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
        // The 0.01 sphere would have an inertia of only 0.00004 times the mass, and the slightest
        // torque would spin it wildly.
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
    // Bullet flags a body of zero mass as static, so both flags are cleared and only the kinematic
    // one is put back.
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
    // With no solid collider the mask is 0, so the placeholder sphere meets nothing.
    world_->addRigidBody(body, LayerGroup(p.layer), p.slots.empty() ? 0 : static_cast<int>(settings_.layerMasks[p.layer]));
    // Follows the add, which can set the world's gravity on the body, and precedes
    // ApplyPendingMotion, which needs the axis factors set here.
    ApplyBodyProperties(p);
    body->setActivationState(ACTIVE_TAG);
    body->setDeactivationTime(0.0f);
    ApplyPendingMotion(rb, body);
    p.version = t->version();
    p.previous = p.current = tp;
    UpdateSlotShapes(p, bw);
    // The centre of mass may have moved, so constraint frames built against the old one no longer
    // fit.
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
        // setMassProps changes only the local inertia; this brings the world-space tensor into
        // line.
        body->updateInertiaTensor();
    }
    if (rb->useGravity_ && !rb->kinematic_) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(ToBt(settings_.gravity));
    } else {
        // The flag also keeps Bullet from putting world gravity back when the body is added again.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    body->setLinearFactor(Factors(rb->constraints_, FreezePositionX, FreezePositionY, FreezePositionZ));
    body->setAngularFactor(Factors(rb->constraints_, FreezeRotationX, FreezeRotationY, FreezeRotationZ));
    p.dampingStep = 0.0f; // converted again at the next step
    float thickness = 1e30f;
    for (const ColliderSlot& s : p.slots) {
        // Half the thinnest extent over all slots. A box with halves 0.5, 0.1 and 0.5 gives 0.1,
        // so sweeping starts at 0.05 of motion per step with a sphere of radius 0.08.
        float t = s.dims.type == WorldShape::Box ? std::min(s.dims.half.x, std::min(s.dims.half.y, s.dims.half.z))
                                                 : s.dims.radius;
        thickness = std::min(thickness, t);
    }
    if (rb->ccd_ == CollisionDetectionMode::Continuous && !p.slots.empty()) {
        body->setCcdMotionThreshold(0.5f * thickness);
        body->setCcdSweptSphereRadius(0.8f * thickness);
    } else {
        // A zero threshold turns Bullet's swept test off.
        body->setCcdMotionThreshold(0.0f);
        body->setCcdSweptSphereRadius(0.0f);
    }
    body->setSleepingThresholds(kSleepLinear, kSleepAngular);
}

// Hands over what the component stored while no live body existed, then clears it so nothing is
// applied twice. A velocity that was not marked dirty leaves the body's own alone, and a kinematic
// body drops everything stored.
void PhysicsScene::ApplyPendingMotion(Rigidbody* rb, btRigidBody* body) {
    if (!rb->kinematic_) {
        if (rb->velocityDirty_) {
            // Setting a velocity does not apply the factors by itself, so frozen axes are zeroed
            // here.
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

} // namespace engine
