/*
 * Turns the touching pairs of each physics pass into enter and exit events, and sends those to
 * behaviours later. Touch stamps a pair with the current pass, and EndPass ends the pairs whose
 * stamp is old. Pairs sit in a packed array, with index_ mapping a pair key to its position, so
 * both must change together. Events hold handles instead of pointers because objects can die
 * between queueing and delivery.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {
Collider* ResolveCollider(ObjectHandle h) { return static_cast<Collider*>(ObjectRegistry::Resolve(h)); }
} // namespace

ContactTracker::Event* ContactTracker::Touch(uint32_t a, uint32_t b, Kind kind) {
    uint64_t key = PairSet::Key(a, b);
    uint32_t at = index_.Find(key);
    if (at != PairSet::kMissing) {
        // A known pair only gets a fresh stamp; the kind recorded at first touch stays and is used
        // for its exit.
        touches_[at].stamp = stamp_;
        return nullptr;
    }
    // The index is taken before push_back, when size() is still the new entry's position.
    index_.Set(key, static_cast<uint32_t>(touches_.size()));
    touches_.push_back({key, stamp_, a, b, kind});
    return &Queue(a, b, kind, true);
}

ContactTracker::Event& ContactTracker::Queue(uint32_t a, uint32_t b, Kind kind, bool enter) {
    Event& e = events_.emplace_back();
    // Both ids must still have a collider in the table here, so a pair has to be queued before its
    // slot is emptied.
    const Collider* ca = colliders_[a];
    const Collider* cb = colliders_[b];
    e.a = ca->handle();
    e.b = cb->handle();
    if (Rigidbody* rb = ca->attachedRigidbody()) e.bodyA = rb->handle();
    if (Rigidbody* rb = cb->attachedRigidbody()) e.bodyB = rb->handle();
    e.kind = kind;
    e.enter = enter;
    return e;
}

void ContactTracker::RemoveAt(size_t i) {
    index_.Erase(touches_[i].key);
    // The last entry fills the gap: removing 1 of 5 moves entry 4 to position 1 and re-indexes it.
    // The last entry itself skips this, or its erased key would be put back.
    if (i + 1 != touches_.size()) {
        touches_[i] = touches_.back();
        index_.Set(touches_[i].key, static_cast<uint32_t>(i));
    }
    touches_.pop_back();
}

void ContactTracker::EndPass() {
    for (size_t i = 0; i < touches_.size();) {
        if (touches_[i].stamp != stamp_) {
            Queue(touches_[i].a, touches_[i].b, touches_[i].kind, false);
            // i stays put, because RemoveAt may have moved an unchecked entry into this position.
            RemoveAt(i);
        } else {
            ++i;
        }
    }
}

void ContactTracker::ForgetCollider(uint32_t id, bool report) {
    for (size_t i = 0; i < touches_.size();) {
        const TouchEntry& t = touches_[i];
        if (t.a != id && t.b != id) {
            ++i;
            continue;
        }
        // Queue must come first: t refers into touches_, and RemoveAt overwrites or drops that
        // entry.
        if (report && !suppressed_) Queue(t.a, t.b, t.kind, false);
        RemoveAt(i);
    }
}

void ContactTracker::Clear() {
    index_.Clear();
    touches_.clear();
    events_.clear();
}

void ContactTracker::Deliver() {
    // A nested call returns at once; the outer loop rereads size() each turn and so reaches events
    // queued by callbacks.
    if (delivering_) return;
    delivering_ = true;
    for (size_t i = 0; i < events_.size(); ++i) {
        Event e = events_[i]; // the queue may grow while the calls run
        DeliverSide(e, false);
        DeliverSide(e, true);
        ++delivered_;
    }
    events_.clear();
    delivering_ = false;
}

void ContactTracker::DeliverSide(const Event& e, bool flip) {
    // Everything is resolved again before each send: a call may have destroyed anything.
    ObjectHandle selfHandle = flip ? e.b : e.a;
    ObjectHandle otherHandle = flip ? e.a : e.b;
    ObjectHandle bodyHandle = flip ? e.bodyB : e.bodyA;
    Collider* self = ResolveCollider(selfHandle);
    Collider* other = ResolveCollider(otherHandle);
    if (!self || !other) return;
    GameObject* go = self->gameObject();
    auto* rb = static_cast<Rigidbody*>(ObjectRegistry::Resolve(bodyHandle));
    // The body's object gets its own send only if it differs from the collider's object, otherwise
    // its behaviours would be called twice. Its handle is taken now because the first send may
    // destroy the body.
    ObjectHandle bodyObject = rb && rb->gameObject() != go ? rb->gameObject()->handle() : ObjectHandle{};
    SendTo(go, e, self, other, flip);
    if (bodyObject == ObjectHandle{}) return;
    self = ResolveCollider(selfHandle);
    other = ResolveCollider(otherHandle);
    auto* bodyGo = static_cast<GameObject*>(ObjectRegistry::Resolve(bodyObject));
    if (self && other && bodyGo) SendTo(bodyGo, e, self, other, flip);
}

void ContactTracker::SendTo(GameObject* go, const Event& e, Collider* self, Collider* other, bool flip) {
    if (!go->activeInHierarchy() || go->IsDestroyPending()) return;
    Collision col;
    if (e.kind == Kind::Collision) {
        // Event data is stored from a's view, so b gets directions negated: normal (0, 1, 0)
        // becomes (0, -1, 0). Points and separations are the same for both sides.
        float s = flip ? -1.0f : 1.0f;
        col.collider = other;
        col.rigidbody = static_cast<Rigidbody*>(ObjectRegistry::Resolve(flip ? e.bodyA : e.bodyB));
        col.gameObject = other->gameObject();
        col.transform = col.rigidbody ? col.rigidbody->transform() : other->transform();
        col.relativeVelocity = e.relativeVelocity * s;
        col.impulse = e.impulse * s;
        col.contactCount = e.count;
        // count must not exceed 4, the size of the arrays on both sides.
        for (int k = 0; k < e.count; ++k)
            col.contacts[k] = {e.point[k], e.normal[k] * s, e.separation[k], self, other};
    }
    ObjectHandle otherHandle = other->handle();
    ObjectHandle goHandle = go->handle();
    // A copy of the handles: calls may change the object's components or the cache itself.
    constexpr size_t kMax = 16;
    ObjectHandle targets[kMax];
    const Receivers& r = ReceiversOf(go);
    // At most 16 behaviours are called per object, the first ones in component order.
    size_t n = std::min(r.behaviours.size(), kMax);
    std::copy_n(r.behaviours.begin(), n, targets);
    for (size_t i = 0; i < n; ++i) {
        auto* b = static_cast<Behaviour*>(ObjectRegistry::Resolve(targets[i]));
        if (!b) continue;
        // Stops once an earlier call has destroyed the other collider, since both other and col
        // hold raw pointers to it.
        if (ObjectRegistry::Resolve(otherHandle) != other) return;
        try {
            if (e.kind == Kind::Trigger) {
                if (e.enter) b->OnTriggerEnter(other);
                else b->OnTriggerExit(other);
            } else {
                if (e.enter) b->OnCollisionEnter(col);
                else b->OnCollisionExit(col);
            }
        } catch (const std::exception& ex) {
            Log::Error("contact call on \"{}\" failed: {}", go->name(), ex.what());
        }
        // The handle is compared first, so go is read only while it still resolves to the same
        // object.
        if (ObjectRegistry::Resolve(goHandle) != go || !go->activeInHierarchy() || go->IsDestroyPending()) return;
    }
}

const ContactTracker::Receivers& ContactTracker::ReceiversOf(const GameObject* go) {
    uint64_t key = go->handle().Key();
    uint32_t at = receiverIndex_.Find(key);
    if (at == PairSet::kMissing) {
        // The whole cache is dropped before the new position is taken, so the new entry then gets
        // index 0.
        if (receivers_.size() >= 4096) ClearReceivers(); // stale entries of destroyed objects
        at = static_cast<uint32_t>(receivers_.size());
        receivers_.emplace_back();
        receiverIndex_.Set(key, at);
    }
    Receivers& r = receivers_[at];
    const auto& comps = go->components();
    // Component pointers are compared in order, so adding, removing or reordering one rebuilds the
    // entry.
    bool same = comps.size() == r.components.size();
    for (size_t i = 0; same && i < comps.size(); ++i) same = comps[i].get() == r.components[i];
    if (same) return r;
    // Slot 0 is the Transform. Like the platform this mirrors, disabled behaviours are called
    // too, so a contact can switch a component on.
    r.components.clear();
    r.behaviours.clear();
    for (size_t i = 0; i < comps.size(); ++i) {
        r.components.push_back(comps[i].get());
        if (i > 0)
            if (auto* b = dynamic_cast<Behaviour*>(comps[i].get())) r.behaviours.push_back(b->handle());
    }
    return r;
}

void ContactTracker::ClearReceivers() {
    // Index values are positions in receivers_, so the two are emptied together.
    receiverIndex_.Clear();
    receivers_.clear();
}

} // namespace engine
