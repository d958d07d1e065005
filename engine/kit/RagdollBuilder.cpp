/*
 * Turns a bone recipe into a jointed physics figure in three passes. It matches recipe names to
 * the rig's transforms, links each match to its nearest matched ancestor, then adds a body, a
 * collider and a joint to the ancestor's body. A Ragdoller on the root then collects the result.
 * The recipe must list parents before their children, because a joint looks up a body that an
 * earlier turn of the loop has added.
 */
#include "engine/kit/RagdollBuilder.h"

#include "engine/anim/HumanBodyBones.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/kit/Ragdoller.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

namespace {
// A recipe bone matched to the rig. Only the first bone linked below is kept as `child`: with the
// Humanoid recipe on a usual rig, Hips points at Spine and not at a leg.
struct Found {
    const RagdollBone* bone;
    Transform* t;
    int parent = -1; ///< index in the found list
    int child = -1;
};

// Returns 0, 1 or 2 for x, y or z, ignoring sign; ties go to the earlier axis. (0.1, -0.9, 0.3)
// gives 1.
int LargestAxis(const Vec3& v) {
    Vec3 a = glm::abs(v);
    return a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
}

/// Any unit vector at right angles to `v`.
Vec3 Perpendicular(const Vec3& v) {
    // Crossing with a nearly parallel vector would give almost zero length to normalize, so Y
    // replaces X once |x| reaches 0.9. For (0, 1, 0) the result is (0, 0, -1).
    Vec3 other = std::fabs(v.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, other));
}
} // namespace

Ragdoller* RagdollBuilder::Build(Transform* root, std::span<const RagdollBone> bones, float totalMass) {
    if (!root || bones.empty()) {
        Log::Error("RagdollBuilder::Build: no rig or no bones");
        return nullptr;
    }
    std::vector<Found> found;
    for (const RagdollBone& b : bones) {
        Transform* t = root->gameObject()->name() == b.name ? root : root->FindDeep(b.name);
        // Only the first bone is required, since it becomes the main body; others are left out and
        // their children link further up.
        if (t) found.push_back({&b, t});
        else if (&b == &bones.front()) {
            Log::Error("RagdollBuilder::Build: '{}' has no main bone '{}'", root->gameObject()->name(), b.name);
            return nullptr;
        }
    }
    // Nearest recipe bones above and (first) below.
    for (size_t i = 0; i < found.size(); ++i)
        for (Transform* up = found[i].t->parent(); up && found[i].parent < 0; up = up->parent())
            for (size_t j = 0; j < found.size(); ++j)
                if (found[j].t == up) {
                    found[i].parent = static_cast<int>(j);
                    if (found[j].child < 0) found[j].child = static_cast<int>(i);
                    break;
                }

    for (const Found& f : found) {
        GameObject* go = f.t->gameObject();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(totalMass * f.bone->massShare);
        // Held kinematic so nothing falls while the figure is built; Ragdoller releases the bodies
        // later.
        rb->SetIsKinematic(true);
        // The bone's direction, in its own space: towards its child, or away from its parent.
        Vec3 along(0, 1, 0);
        float length = 0.0f;
        if (f.child >= 0) {
            Vec3 d = f.t->InverseTransformPoint(found[f.child].t->position());
            length = glm::length(d);
            // A child at the same spot gives no direction, so the default up axis stays and the
            // division by zero is avoided.
            if (length > 1e-4f) along = d / length;
        } else if (f.parent >= 0) {
            Vec3 d = f.t->InverseTransformDirection(f.t->position() - found[f.parent].t->position());
            if (glm::length(d) > 1e-4f) along = glm::normalize(d);
        }
        // A capsule's height includes its round ends, so it must exceed the diameter. Hips at 1.8
        // m have radius 0.135, so the child must be more than 0.27 away; otherwise a sphere is
        // used.
        if (f.child >= 0 && length > 2.0f * f.bone->radius) {
            auto* c = go->AddComponent<CapsuleCollider>();
            // A capsule can only lie along a local axis, so a slanted bone gets the closest one,
            // while the centre still sits halfway to the child.
            c->SetDirection(LargestAxis(along));
            c->SetRadius(f.bone->radius);
            c->SetHeight(length);
            c->SetCenter(along * (length * 0.5f));
        } else {
            auto* c = go->AddComponent<SphereCollider>();
            c->SetRadius(f.bone->radius);
            // Offset by one radius, so the sphere's surface starts at the bone's origin.
            c->SetCenter(along * f.bone->radius);
        }
        if (f.parent < 0) continue;
        Rigidbody* parentBody = found[f.parent].t->gameObject()->GetComponent<Rigidbody>();
        if (f.bone->joint == RagdollBone::JointType::Hinge) {
            auto* j = go->AddComponent<HingeJoint>();
            j->SetConnectedBody(parentBody);
            // The hinge turns about an axis across the bone, so the limb bends instead of
            // twisting.
            j->SetAxis(Perpendicular(along));
            j->SetUseLimits(true);
            j->SetLimits({f.bone->low, f.bone->high});
        } else {
            auto* j = go->AddComponent<CharacterJoint>();
            j->SetConnectedBody(parentBody);
            // Twist is measured about the bone's own length, and swing about an axis across it.
            j->SetAxis(along);
            j->SetSwingAxis(Perpendicular(along));
            j->SetLowTwistLimit({f.bone->low});
            j->SetHighTwistLimit({f.bone->high});
            j->SetSwing1Limit({f.bone->swing1});
            j->SetSwing2Limit({f.bone->swing2});
        }
    }
    auto* ragdoller = root->gameObject()->GetComponent<Ragdoller>();
    if (!ragdoller) ragdoller = root->gameObject()->AddComponent<Ragdoller>();
    // Init searches by this name and collects what exists at that moment, so it runs after the
    // name is set and all parts are added.
    ragdoller->mainBodyName = bones.front().name;
    ragdoller->Init();
    return ragdoller;
}

std::vector<RagdollBone> RagdollBuilder::Humanoid(float height) {
    using B = HumanBodyBones;
    using J = RagdollBone::JointType;
    // Radii are fractions of the height. The shares below add up to 1, so a rig with every bone
    // weighs exactly totalMass; at 20 kg the hips take 3.2 kg.
    auto bone = [&](B b, float radius, float share, J joint, float low, float high, float s1, float s2) {
        return RagdollBone{std::string(HumanBoneName(b)), radius * height, share, joint, low, high, s1, s2};
    };
    return {
        bone(B::Hips, 0.075f, 0.16f, J::Character, 0, 0, 0, 0),
        bone(B::Spine, 0.07f, 0.12f, J::Character, -20, 20, 10, 20),
        bone(B::Chest, 0.075f, 0.12f, J::Character, -20, 20, 10, 20),
        bone(B::Head, 0.06f, 0.08f, J::Character, -40, 25, 25, 0),
        bone(B::LeftUpperArm, 0.03f, 0.04f, J::Character, -70, 10, 50, 0),
        bone(B::LeftLowerArm, 0.025f, 0.03f, J::Hinge, -90, 0, 0, 0),
        bone(B::RightUpperArm, 0.03f, 0.04f, J::Character, -70, 10, 50, 0),
        bone(B::RightLowerArm, 0.025f, 0.03f, J::Hinge, -90, 0, 0, 0),
        bone(B::LeftUpperLeg, 0.045f, 0.1f, J::Character, -20, 70, 30, 0),
        bone(B::LeftLowerLeg, 0.035f, 0.09f, J::Hinge, -80, 0, 0, 0),
        bone(B::RightUpperLeg, 0.045f, 0.1f, J::Character, -20, 70, 30, 0),
        bone(B::RightLowerLeg, 0.035f, 0.09f, J::Hinge, -80, 0, 0, 0),
    };
}

} // namespace engine
