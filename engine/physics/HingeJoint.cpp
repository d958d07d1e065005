/*
 * Stores the limit switch and angle range, reporting each write through Changed.
 */
#include "engine/physics/HingeJoint.h"

namespace engine {

void HingeJoint::SetUseLimits(bool use) {
    useLimits_ = use;
    Changed();
}

void HingeJoint::SetLimits(const JointLimits& l) {
    limits_ = l;
    Changed();
}

} // namespace engine
