#pragma once
#include "engine/core/MathTypes.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

/// One point of a contact, as seen by the receiving object.
struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};      ///< from the other collider towards this one
    float separation = 0.0f; ///< negative while interpenetrating, world units
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What OnCollisionEnter/Exit receive: the other side of the contact. Pointers are valid during
/// the call only; keep a Ref to hold on to anything.
struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;     ///< the other collider
    Rigidbody* rigidbody = nullptr;   ///< its body, if any
    GameObject* gameObject = nullptr; ///< the other collider's object
    Transform* transform = nullptr;   ///< the other body's transform, else its collider's
    Vec3 relativeVelocity{0.0f};      ///< other's velocity minus this one's at first touch, m/s
    Vec3 impulse{0.0f};               ///< total impulse the solver applied on this side, N·s
    int contactCount = 0;             ///< 0 on exit
    ContactPoint contacts[kMaxContacts];

    const ContactPoint& GetContact(int index) const { return contacts[index < 0 ? 0 : (index < kMaxContacts ? index : kMaxContacts - 1)]; }
};

} // namespace engine
