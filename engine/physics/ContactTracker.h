#pragma once
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/physics/PairSet.h"

#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class GameObject;

/// Which colliders touch, and the enter/exit calls that follow from it. The physics step confirms
/// every touching pair once per pass; a pair first confirmed queues an enter, a pair not confirmed
/// any more queues an exit. Calls are delivered from the queue after the step, never while the
/// physics engine iterates; a callback may destroy or deactivate anything (targets are resolved
/// by handle and dead ones skipped).
class ContactTracker {
public:
    enum class Kind : uint8_t { Trigger, Collision };

    /// A queued call. Contact data is for `a`: normals point from b towards a, velocity is b − a.
    struct Event {
        ObjectHandle a, b;         ///< the colliders
        ObjectHandle bodyA, bodyB; ///< their rigidbodies when queued (a collider leaving has none any more)
        Kind kind = Kind::Trigger;
        bool enter = true;
        uint8_t count = 0;
        Vec3 point[4];
        Vec3 normal[4];
        float separation[4];
        Vec3 relativeVelocity{0.0f};
        Vec3 impulse{0.0f}; ///< applied on a
    };

    /// The id → collider table of the world (ids are dense and reused).
    explicit ContactTracker(const std::vector<Collider*>& colliders) : colliders_(colliders) {}

    void BeginPass() { ++stamp_; }
    /// Confirms that colliders a and b touch in this pass. Returns the enter event to fill when the
    /// contact just began, else null. The pointer lives until the next call.
    Event* Touch(uint32_t a, uint32_t b, Kind kind);
    /// Queues exits for every pair not confirmed since BeginPass.
    void EndPass();
    /// Drops every pair of collider `id`; with `report` (and not suppressed) queues their exits.
    void ForgetCollider(uint32_t id, bool report);
    /// Sends the queued calls to the behaviours of both sides.
    void Deliver();
    /// Delivers now unless a delivery is already running (it picks the new calls up).
    void DeliverIfIdle() {
        if (!delivering_ && !events_.empty()) Deliver();
    }
    /// While suppressed (scene unloading), forgotten pairs report nothing.
    void SetSuppressed(bool s) { suppressed_ = s; }
    /// Forgets the cached receivers (objects of an unloaded scene).
    void ClearReceivers();
    bool suppressed() const { return suppressed_; }
    void Clear();

    size_t touchingCount() const { return touches_.size(); }
    size_t queuedCount() const { return events_.size(); }
    uint64_t deliveredCount() const { return delivered_; }

private:
    struct TouchEntry {
        uint64_t key;
        uint32_t stamp;
        uint32_t a, b;
        Kind kind;
    };
    Event& Queue(uint32_t a, uint32_t b, Kind kind, bool enter);
    void RemoveAt(size_t index);
    /// The behaviours of one object, cached so delivery needs no dynamic casts; checked against
    /// the object's component list at every use.
    struct Receivers {
        std::vector<const Component*> components;
        std::vector<ObjectHandle> behaviours;
    };
    void DeliverSide(const Event& e, bool flip);
    void SendTo(GameObject* go, const Event& e, Collider* self, Collider* other, bool flip);
    const Receivers& ReceiversOf(const GameObject* go);

    const std::vector<Collider*>& colliders_;
    PairSet index_;
    std::vector<TouchEntry> touches_;
    std::vector<Event> events_;
    PairSet receiverIndex_; ///< object handle key -> receivers_ index
    std::vector<Receivers> receivers_;
    uint32_t stamp_ = 0;
    bool delivering_ = false;
    bool suppressed_ = false;
    uint64_t delivered_ = 0;
};

} // namespace engine
