/*
 * Gives physics tests a scene to build in and a recorder for what the bodies report. SetUp brings
 * up the base app and then installs the physics world; a test makes objects, gives them colliders
 * and, where they should move, a Rigidbody, then advances the world with Steps. A ContactLog on an
 * object stores its contact calls as text in order of arrival, so a test can compare whole
 * sequences or count by prefix.
 */
#pragma once
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/testkit/TestApp.h"

#include <functional>
#include <string>
#include <vector>

namespace physicstest {

using namespace engine;

/// Records every contact call its object receives, as "kind other-object" lines.
class ContactLog : public Behaviour {
public:
    std::vector<std::string> lines;
    std::vector<Collision> collisions; ///< pointers inside are only valid during the call
    std::function<void(Collider*)> onTriggerEnter;
    std::function<void(const Collision&)> onCollisionEnter;

    // Matches from the start of the line only, so "trigger-enter" counts enters from every object
    // while "trigger-enter Zone" narrows it to one. A name is matched as a prefix too:
    // "collision-enter B" also counts an object named "Box".
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    void OnTriggerEnter(Collider* other) override {
        // The line is stored before the hook runs, so the name is already read if the hook
        // destroys the other object.
        lines.push_back("trigger-enter " + other->gameObject()->name());
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerExit(Collider* other) override { lines.push_back("trigger-exit " + other->gameObject()->name()); }
    void OnCollisionEnter(const Collision& c) override {
        lines.push_back("collision-enter " + c.gameObject->name());
        collisions.push_back(c);
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionExit(const Collision& c) override { lines.push_back("collision-exit " + c.gameObject->name()); }
};

/// A headless app with the physics system installed and helpers to build bodies.
class PhysicsTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        PhysicsWorld::Install();
    }

    static GameObject* Make(const std::string& name, const Vec3& position) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        return go;
    }
    static BoxCollider* AddBox(GameObject* go, const Vec3& size, bool trigger = false) {
        auto* c = go->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return c;
    }
    static SphereCollider* AddSphere(GameObject* go, float radius, bool trigger = false) {
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return c;
    }
    static CapsuleCollider* AddCapsule(GameObject* go, float radius, float height, bool trigger = false) {
        auto* c = go->AddComponent<CapsuleCollider>();
        c->SetRadius(radius);
        c->SetHeight(height);
        c->SetIsTrigger(trigger);
        return c;
    }
    static Rigidbody* AddBody(GameObject* go, bool kinematic = false, float mass = 1.0f) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        rb->SetMass(mass);
        return rb;
    }
    /// A static floor whose top is at y = 0.
    static GameObject* Floor(float half = 20.0f) {
        // The box is 1 thick and centred at -0.5, so it spans y from -1 to 0. It gets no
        // Rigidbody, which keeps it static.
        GameObject* go = Make("Floor", Vec3(0, -0.5f, 0));
        AddBox(go, Vec3(2 * half, 1, 2 * half));
        return go;
    }
    /// Runs `n` physics steps (frames of exactly the fixed step).
    void Steps(int n) { Step(n, Time::fixedDeltaTime()); }
};

} // namespace physicstest
