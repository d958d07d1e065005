#pragma once
#include "engine/physics/Joint.h"

namespace engine {

/// A limit angle in degrees.
struct SoftJointLimit {
    float limit = 0.0f;
};

/// A ragdoll joint: twist about `axis` within the twist limits and swing within a cone, swing 1
/// about `swingAxis` and swing 2 about axis × swingAxis. The twist range is made symmetric (the
/// larger of the two limits).
class CharacterJoint final : public Joint {
public:
    Kind kind() const override { return Kind::Character; }
    const Vec3& swingAxis() const { return swingAxis_; }
    void SetSwingAxis(const Vec3& a);
    SoftJointLimit lowTwistLimit() const { return lowTwist_; }
    void SetLowTwistLimit(SoftJointLimit l);
    SoftJointLimit highTwistLimit() const { return highTwist_; }
    void SetHighTwistLimit(SoftJointLimit l);
    SoftJointLimit swing1Limit() const { return swing1_; }
    void SetSwing1Limit(SoftJointLimit l);
    SoftJointLimit swing2Limit() const { return swing2_; }
    void SetSwing2Limit(SoftJointLimit l);

private:
    Vec3 swingAxis_{0.0f, 1.0f, 0.0f};
    SoftJointLimit lowTwist_{-20.0f};
    SoftJointLimit highTwist_{70.0f};
    SoftJointLimit swing1_{40.0f};
    SoftJointLimit swing2_{40.0f};
};

} // namespace engine
