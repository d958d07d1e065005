#pragma once
// Inside of the physics module: the Bullet world and what our components put into it. Only the
// physics sources include this header.
#include "engine/physics/BulletMath.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/ShapeGeometry.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Joint;
class Rigidbody;
class Transform;

/// One collider inside a proxy.
struct ColliderSlot {
    Collider* collider = nullptr;      ///< null once the collider left, until the shape is rebuilt
    uint32_t layerBit = 1;             ///< 1 << the collider's layer as of the last step (queries)
    bool trigger = false;
    btCollisionShape* shape = nullptr; ///< owned
    ShapeDims dims;
    Pose local;                        ///< relative to the proxy's Bullet frame
    WorldShape world;                  ///< at the proxy's current pose
};

enum class ProxyKind : uint8_t {
    Static,  ///< one solid collider without a body
    Trigger, ///< one trigger, following its transform (attached to a body or not)
    Body,    ///< a rigidbody and its solid colliders
};

/// One Bullet collision object and the colliders it stands for.
struct PhysicsProxy {
    std::vector<ColliderSlot> slots; ///< first: what queries and contact passes read most
    ProxyKind kind = ProxyKind::Static;
    bool live = false;
    bool shapeDirty = false;  ///< Body: slots changed, rebuild before the next step
    bool awakeAtStep = false; ///< Body: was awake when the step began
    int layer = 0;
    int listIndex = -1;       ///< place in bodyProxies_ or colliderProxies_
    uint32_t version = 0;     ///< transform version last applied
    Transform* transform = nullptr; ///< the collider's (static, trigger) or the body's
    Rigidbody* rb = nullptr;        ///< Body: its rigidbody; Trigger: the body it rides on, if any
    btCollisionObject* object = nullptr; ///< owned; a btRigidBody for Body
    btCollisionShape* ownShape = nullptr; ///< owned top shape when it is not a slot's (compound, empty)
    Pose comOffset;           ///< Body: Bullet frame (centre of mass) relative to the transform
    Vec3 scale{1.0f};         ///< lossy scale the shape was built with (static, trigger)
    float dampingStep = 0.0f; ///< step the damping was converted for
    uint64_t shapeMovedAt = 0; ///< the pass in which a slot's world shape last changed
    Vec3 stepVelocity{0.0f};  ///< Body: velocity when the step began (contact relative velocity)
    Pose previous, current;   ///< Body: transform poses of the last two steps (interpolation)
    Pose transformPose;       ///< Body: its transform's pose as last applied
    // Trigger riding on a body, on the body's object or a direct child of it: while the locals
    // below hold, its frame is the body's transform pose times `riderOffset`, no matrix needed.
    bool riderValid = false;
    Pose riderOffset;
    Vec3 riderLocalPosition{0.0f};
    Quat riderLocalRotation{QuatIdentity};
    Vec3 riderLocalScale{1.0f};
    Vec3 riderBodyScale{1.0f};
    std::vector<int> triggers; ///< Body: trigger proxies riding on it
};

// Shared by the scene's sources.
/// A new Bullet shape of these dimensions, owned by the caller.
btCollisionShape* MakeShape(const ShapeDims& d);
/// Material combine modes ride in a collision object's user index 3: bits 0-1 friction, bits 2-3
/// bounce.
int MaterialBits(const PhysicMaterial& m);
/// The broadphase group of a layer.
inline int LayerGroup(int layer) { return static_cast<int>(1u << layer); }

/// Settings that survive world rebuilds.
struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    std::array<uint32_t, 32> layerMasks; ///< row per layer: the layers it collides with
    PhysicsSettings() { layerMasks.fill(0xffffffffu); }
};

/// The Bullet world with our colliders, bodies and joints in it. Components register when they
/// are enabled and leave when disabled; building waits for the next step or query (so a body and
/// its colliders enabled together are built once). Removal is immediate because the component may
/// be freed right after. Contacts are tracked by collider ids (dense, reused) so a pair keeps its
/// state while its proxies are rebuilt.
///
/// Its sources: PhysicsScene.cpp (world, settings), PhysicsSceneProxies.cpp (registration and
/// building), PhysicsSceneJoints.cpp, PhysicsSceneStep.cpp, PhysicsSceneContacts.cpp.
class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // ---- registration (the components call these) ----
    void AddCollider(Collider* c);
    /// With `report`, its current contacts end with exit calls (not from a destructor).
    void RemoveCollider(Collider* c, bool report = true);
    /// Size, centre or material changed: rebuild its shape, keep its contacts.
    void ColliderShapeChanged(Collider* c);
    /// Trigger flag changed: its contacts end and begin again as the other kind.
    void ColliderTriggerChanged(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    /// Kinematic flag changed: rebuilt before the next step.
    void BodyTypeChanged(Rigidbody* rb);
    /// Mass, drag, gravity, constraints or detection mode changed.
    void BodyPropertiesChanged(Rigidbody* rb);
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j);
    void JointChanged(Joint* j);

    /// The Bullet body of a rigidbody while it simulates as what its component says, else null
    /// (not built yet, or a rebuild is pending).
    btRigidBody* LiveBody(const Rigidbody* rb) const;
    const PhysicsProxy* ProxyOf(const Rigidbody* rb) const;
    /// Teleports a built body and its transform now.
    void Teleport(Rigidbody* rb, const Vec3* position, const Quat* rotation);

    // ---- frame ----
    /// One step of `dt` scaled seconds, then the contact calls.
    void Step(float dt);
    /// Places interpolated bodies between their last two steps.
    void Interpolate();
    /// Builds what was enabled or changed since the last step.
    void ProcessPending();
    /// Applies transforms moved since the last step.
    void SyncTransforms();
    /// Scene load: tear the world down (survivors are rebuilt in the new one) and keep quiet
    /// about contacts of the objects being unloaded.
    void BeginSceneUnload();
    void EndSceneLoad();

    // ---- settings ----
    PhysicsSettings& settings() { return settings_; }
    void GravityChanged();
    void LayerMatrixChanged() { filtersDirty_ = true; }

    PhysicsStats Stats() const;
    ContactTracker& contacts() { return contacts_; }

private:
    friend class SceneQueries;

    void CreateWorld();
    void DestroyWorld();
    int AllocProxy();
    void DestroyProxy(int index);
    void ListProxy(int index, std::vector<int>& list);
    void UnlistProxy(int index, std::vector<int>& list);
    void MarkPending(Collider* c);
    void MarkShapeDirty(PhysicsProxy& p);
    Rigidbody* ResolveBody(const Collider* c) const;
    void CreateBodyProxy(Rigidbody* rb);
    void ClaimColliders(Rigidbody* rb);
    void PlaceCollider(Collider* c);
    void CreateColliderProxy(Collider* c, Rigidbody* owner);
    void Detach(Collider* c);
    void BuildBodyShape(PhysicsProxy& p);
    void ApplyBodyProperties(PhysicsProxy& p);
    void ApplyPendingMotion(Rigidbody* rb, btRigidBody* body);
    void UpdateFilter(PhysicsProxy& p);
    void ReAddAll();
    void SetBodyPose(PhysicsProxy& p, const Pose& transformPose);
    /// Places the slots at the proxy's pose; true when a shape changed.
    bool UpdateSlotShapes(PhysicsProxy& p, const Pose& objectPose);
    void SyncColliderProxy(PhysicsProxy& p);
    /// For a trigger on a body: its frame from the body's pose when its locals are unchanged.
    bool RiderFrame(PhysicsProxy& p, Vec3& position, Quat& rotation) const;
    void CacheRider(PhysicsProxy& p, const Vec3& position, const Quat& rotation);
    void SyncBodiesBeforeStep(float dt);
    void WriteBackBodies();
    void ShapePass();
    void ManifoldPass();
    /// Exact tests of every slot pair; true when any touches.
    bool TestSlots(const PhysicsProxy& a, const PhysicsProxy& b, ContactTracker::Kind kind);
    void Confirm(const ColliderSlot& sa, const ColliderSlot& sb, const PhysicsProxy& a, const PhysicsProxy& b,
                 ContactTracker::Kind kind);
    void TouchManifold(const btPersistentManifold* m);
    Vec3 ContactVelocity(const PhysicsProxy& p) const;
    void BuildJoint(Joint* j);
    void DestroyConstraint(Joint* j);
    /// Joints on or connected to this body are set up again at the next step.
    void DirtyJointsOf(const Rigidbody* rb);

    PhysicsSettings settings_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<PhysicsProxy> proxies_;
    std::vector<int> freeProxies_;
    std::vector<int> bodyProxies_;
    std::vector<int> colliderProxies_;
    std::vector<Collider*> colliders_; ///< by id
    std::vector<int> freeColliderIds_;
    std::vector<Rigidbody*> bodies_; ///< by id
    std::vector<int> freeBodyIds_;
    std::vector<Joint*> joints_;
    std::vector<uint32_t> pendingColliders_;
    std::vector<int> pendingBodies_;
    std::vector<int> dirtyBodies_; ///< proxies with shapeDirty
    bool jointsDirty_ = false;
    bool filtersDirty_ = false;
    int awakeBodies_ = 0;       ///< dynamic bodies awake as this step begins
    uint64_t pass_ = 1;         ///< counts steps; stamps shape changes and pair tests
    std::vector<btBroadphasePair*> solverPairs_; ///< this step's pairs for Bullet's narrowphase
    bool needDynamics_ = false; ///< this step needs Bullet's solver

    ContactTracker contacts_;
    btManifoldArray manifolds_;
    uint64_t steps_ = 0;
};

} // namespace engine
