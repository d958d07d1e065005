#pragma once
#include "engine/physics/Joint.h"

namespace engine {

/// Angle range of a hinge, degrees.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
};

/// Lets the bodies turn about `axis` only, optionally within `limits`.
class HingeJoint final : public Joint {
public:
    Kind kind() const override { return Kind::Hinge; }
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    const JointLimits& limits() const { return limits_; }
    void SetLimits(const JointLimits& l);

private:
    bool useLimits_ = false;
    JointLimits limits_;
};

} // namespace engine
