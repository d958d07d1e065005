#pragma once
#include <string_view>

namespace engine {

/// The humanoid bones a rig may have; each is a transform named exactly like the enumerator
/// ("LeftFoot", "Head", ...) somewhere under the Animator's object.
enum class HumanBodyBones {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    LeftEye,
    RightEye,
    LastBone
};

/// The transform name of a bone ("" for LastBone).
std::string_view HumanBoneName(HumanBodyBones bone);

} // namespace engine
