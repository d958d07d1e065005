#pragma once
#include "engine/core/MathTypes.h"

#include <span>
#include <string>
#include <vector>

namespace engine {

class Ragdoller;
class Transform;

/// One bone of a ragdoll recipe. The body's shape runs from the bone to its nearest recipe bone
/// below (a capsule of `radius`); a bone with none below gets a sphere of `radius` continuing the
/// direction it hangs in. Each bone but the first is jointed to the nearest recipe bone above it.
struct RagdollBone {
    enum class JointType { Character, Hinge };
    std::string name;
    /// Metres.
    float radius = 0.1f;
    /// Share of the total mass.
    float massShare = 0.1f;
    JointType joint = JointType::Character;
    /// Character: twist range and swing cones, degrees. Hinge: bend range low..high about the
    /// bone's side axis.
    float low = -20.0f, high = 70.0f;
    float swing1 = 30.0f, swing2 = 30.0f;
};

/// Puts kinematic bodies, colliders and joints on a rig's bones from a recipe and adds a Ragdoller
/// to the root naming the first bone as the main body. Bones of the recipe the rig lacks are
/// skipped; the joints take the rig's pose when built as their rest pose.
class RagdollBuilder {
public:
    /// `totalMass` kg is shared by massShare. Returns the root's Ragdoller (Init already run), or
    /// null when the first bone is missing.
    static Ragdoller* Build(Transform* root, std::span<const RagdollBone> bones, float totalMass = 20.0f);
    /// The usual humanoid recipe over the HumanBodyBones names (Hips, Spine, Chest, Head, upper and
    /// lower arms and legs), sized for a figure `height` metres tall.
    static std::vector<RagdollBone> Humanoid(float height = 1.8f);
};

} // namespace engine
