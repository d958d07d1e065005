/*
 * Turns a humanoid bone into its transform name by indexing a constant table with the enumerator's
 * value, so the table must keep the enum's order.
 */
#include "engine/anim/HumanBodyBones.h"

namespace engine {

std::string_view HumanBoneName(HumanBodyBones bone) {
    static constexpr std::string_view names[] = {
        "Hips",          "Spine",         "Chest",        "Neck",          "Head",          "LeftShoulder",
        "LeftUpperArm",  "LeftLowerArm",  "LeftHand",     "RightShoulder", "RightUpperArm", "RightLowerArm",
        "RightHand",     "LeftUpperLeg",  "LeftLowerLeg", "LeftFoot",      "RightUpperLeg", "RightLowerLeg",
        "RightFoot",     "LeftEye",       "RightEye",
    };
    // Catches a bone added without a name, but not two names swapped.
    static_assert(sizeof(names) / sizeof(names[0]) == static_cast<size_t>(HumanBodyBones::LastBone));
    auto i = static_cast<size_t>(bone);
    // A negative value turns huge in the unsigned cast, so one comparison covers both ends.
    return i < static_cast<size_t>(HumanBodyBones::LastBone) ? names[i] : std::string_view();
}

} // namespace engine
