#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {

class Animator;
class Joint;
class Rigidbody;

/// Switches a rig between animated and physical. Init finds the bone named mainBodyName under
/// this object and collects every Rigidbody and Joint under it; while animated those bodies are
/// kinematic (they follow the bones and still push and report contacts). Ragdoll mode stops the
/// rig's Animator and lets the bodies fall as one jointed figure, keeping their joints' relations.
class Ragdoller : public Behaviour {
public:
    /// Name of the bone at the top of the ragdoll (the pelvis, normally).
    std::string mainBodyName = "Hips";

    /// Collects the bodies and puts the rig in animated mode; later calls do nothing.
    void Init();
    bool isInitialized() const { return initialized_; }
    /// Physical when on, animated when off (Init first if needed).
    void SetRagdoll(bool on);
    bool isRagdoll() const { return ragdoll_; }

    /// The body of the main bone, or null before Init / when it has none.
    Rigidbody* mainBody() const;
    /// Every collected body, the main one first, in hierarchy order.
    const std::vector<Ref<Rigidbody>>& bodies() const { return bodies_; }
    const std::vector<Ref<Joint>>& joints() const { return joints_; }
    Animator* animator() const;

private:
    std::vector<Ref<Rigidbody>> bodies_;
    std::vector<Ref<Joint>> joints_;
    Ref<Animator> animator_;
    bool initialized_ = false;
    bool ragdoll_ = false;
};

} // namespace engine
