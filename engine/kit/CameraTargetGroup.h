#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

/// Transforms a CameraRig frames together, each with a weight (its pull on the centre) and a radius
/// (metres it needs around it). Members that are destroyed or weigh 0 drop out of the sums.
class CameraTargetGroup : public Behaviour {
public:
    struct Target {
        Ref<Transform> target;
        float weight = 1.0f;
        float radius = 0.0f;
    };

    /// Adds the transform, or updates its weight and radius when it is a member already.
    void AddMember(Transform* t, float weight, float radius);
    void RemoveMember(Transform* t);
    void Clear() { targets_.clear(); }
    /// Index of the member, -1 if not one.
    int FindMember(const Transform* t) const;
    const std::vector<Target>& targets() const { return targets_; }
    /// False when no member counts.
    bool IsEmpty() const;
    /// Weighted centre of the members (this object's position when empty).
    Vec3 Center() const;
    /// Radius of a sphere about Center() holding every member and its radius.
    float Radius() const;

private:
    std::vector<Target> targets_;
};

} // namespace engine
