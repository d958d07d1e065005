/*
 * Stores the swing axis and the twist and swing limits exactly as given, with no range check, and
 * calls Changed after each write to notify the scene.
 */
#include "engine/physics/CharacterJoint.h"

namespace engine {

void CharacterJoint::SetSwingAxis(const Vec3& a) {
    swingAxis_ = a;
    Changed();
}

void CharacterJoint::SetLowTwistLimit(SoftJointLimit l) {
    lowTwist_ = l;
    Changed();
}

void CharacterJoint::SetHighTwistLimit(SoftJointLimit l) {
    highTwist_ = l;
    Changed();
}

void CharacterJoint::SetSwing1Limit(SoftJointLimit l) {
    swing1_ = l;
    Changed();
}

void CharacterJoint::SetSwing2Limit(SoftJointLimit l) {
    swing2_ = l;
    Changed();
}

} // namespace engine
