/*
 * Makes a dead fighter's body limp and throws it. The three push methods go through GoLimp, which
 * runs Init and switches the ragdoll on, so no earlier Init call is needed; they differ in which
 * body takes the impulse. Update destroys the object once the body in rb is too far out.
 */
#include "battle/fighters/Ragdoll.h"

#include "battle/fighters/BattleSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/kit/Ragdoller.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"

using namespace engine;

Transform* Ragdoll::CenterBody() const {
    Rigidbody* body = rb.get();
    return body ? body->transform() : nullptr;
}

void Ragdoll::Init() {
    Ragdoller* r = mmRagdoller.get();
    if (!r) {
        Log::Error("Ragdoll \"{}\": no ragdoller", gameObject()->name());
        return;
    }
    r->Init();
    rigidbodies.clear(); // keeps its capacity: a second Init does not allocate
    for (const Ref<Rigidbody>& body : r->bodies())
        if (body) rigidbodies.push_back(body);
    isInit = true;
}

void Ragdoll::Gray() {
    const std::shared_ptr<Material>& gray = BattleSettings::Gray();
    for (Renderer* renderer : gameObject()->GetComponentsInChildren<Renderer>(true)) {
        // A renderer without materials still gets one grey slot; one with three gets three
        // references to the same shared material.
        size_t slots = std::max<size_t>(1, renderer->sharedMaterials().size());
        renderer->SetSharedMaterials(std::vector<std::shared_ptr<Material>>(slots, gray));
    }
}

bool Ragdoll::GoLimp() {
    Init();
    if (!isInit) return false;
    mmRagdoller->SetRagdoll(true);
    return true;
}

void Ragdoll::AddForce(const Vec3& direction) {
    if (!GoLimp()) return;
    if (Rigidbody* body = rb.get()) body->AddForce(direction * kForce, ForceMode::Impulse);
}

void Ragdoll::AddForceAll(const Vec3& direction) {
    if (!GoLimp()) return;
    if (Rigidbody* h = head.get()) h->AddForce(direction * kForce, ForceMode::Impulse);
    // Acceleration mode ignores the body's mass, so the spin is alike for light and heavy bodies,
    // unlike the impulse above.
    if (Rigidbody* body = rb.get()) body->AddTorque(kTorque, ForceMode::Acceleration);
    for (const Ref<Rigidbody>& body : rigidbodies) {
        if (!body) continue;
        // Triggers are not stopped by contacts, so the corpse keeps going until Update finds it
        // past kMaxDistance.
        if (Collider* c = body->gameObject()->GetComponent<Collider>()) c->SetIsTrigger(true);
    }
}

void Ragdoll::AddForceToHead(const Vec3& direction) {
    if (!GoLimp()) return;
    if (Rigidbody* h = head.get()) h->AddForce(direction * kForce, ForceMode::Impulse);
}

void Ragdoll::Update() {
    Rigidbody* body = rb.get();
    if (!body) return;
    const Vec3 p = body->position();
    // Compares squares to spare a root: a body at (20, 0, 25) has 1025 against 900 and is removed.
    if (glm::dot(p, p) > kMaxDistance * kMaxDistance) Destroy(gameObject());
}
