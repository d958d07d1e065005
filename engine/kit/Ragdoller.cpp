/*
 * Collects a rig's bodies, joints and Animator once, then hands control of the bones back and
 * forth between the Animator and physics. Init and SetRagdoll call each other: a switch
 * initializes on demand, and Init ends by switching to animated mode.
 */
#include "engine/kit/Ragdoller.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Ragdoller::Init() {
    if (initialized_) return;
    Transform* main = gameObject()->name() == mainBodyName ? transform() : transform()->FindDeep(mainBodyName);
    if (!main) {
        Log::Error("Ragdoller::Init: '{}' has no bone named '{}'", gameObject()->name(), mainBodyName);
        return;
    }
    // Must be set before the SetRagdoll call below, which would otherwise call Init again without
    // end.
    initialized_ = true;
    for (Rigidbody* rb : main->gameObject()->GetComponentsInChildren<Rigidbody>(true)) bodies_.push_back(rb);
    for (Joint* j : main->gameObject()->GetComponentsInChildren<Joint>(true)) joints_.push_back(j);
    animator_ = GetComponentInChildren<Animator>(true);
    if (!animator_) animator_ = GetComponentInParent<Animator>(true);
    if (bodies_.empty()) Log::Warning("Ragdoller::Init: no bodies under '{}'", mainBodyName);
    ragdoll_ = true; // so the switch below applies
    SetRagdoll(false);
}

void Ragdoller::SetRagdoll(bool on) {
    if (!initialized_) Init();
    // Covers a failed Init as well as a switch to the current mode.
    if (!initialized_ || on == ragdoll_) return;
    ragdoll_ = on;
    if (Animator* a = animator_.get()) a->SetEnabled(!on);
    for (auto& r : bodies_) {
        Rigidbody* rb = r.get();
        // Refs to destroyed bodies stay in the list and read null.
        if (!rb) continue;
        rb->SetIsKinematic(!on);
        if (on) {
            // Starts the fall from rest, dropping any velocity left from the animated phase.
            rb->SetVelocity(Vec3(0.0f));
            rb->SetAngularVelocity(Vec3(0.0f));
            rb->WakeUp();
        }
    }
}

Rigidbody* Ragdoller::mainBody() const { return bodies_.empty() ? nullptr : bodies_.front().get(); }

Animator* Ragdoller::animator() const { return animator_.get(); }

} // namespace engine
