/*
 * Keeps a list of weighted transforms and computes their centre and enclosing radius afresh on
 * each call, so moving members need no update step.
 */
#include "engine/kit/CameraTargetGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

void CameraTargetGroup::AddMember(Transform* t, float weight, float radius) {
    if (!t) {
        Log::Error("CameraTargetGroup::AddMember: no transform");
        return;
    }
    // Negative values become 0; a member of weight 0 stays listed but does not count.
    weight = std::max(0.0f, weight), radius = std::max(0.0f, radius);
    if (int i = FindMember(t); i >= 0) targets_[i] = {t, weight, radius};
    else targets_.push_back({t, weight, radius});
}

void CameraTargetGroup::RemoveMember(Transform* t) {
    // Later members shift down by one, so indices from FindMember go stale.
    if (int i = FindMember(t); i >= 0) targets_.erase(targets_.begin() + i);
}

int CameraTargetGroup::FindMember(const Transform* t) const {
    // A null argument never matches, even an entry whose own target is gone.
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].target.get() == t && t) return static_cast<int>(i);
    return -1;
}

bool CameraTargetGroup::IsEmpty() const {
    return std::none_of(targets_.begin(), targets_.end(),
                        [](const Target& m) { return m.target && m.weight > 0; });
}

Vec3 CameraTargetGroup::Center() const {
    Vec3 sum(0.0f);
    float weights = 0.0f;
    for (const Target& m : targets_) {
        if (!m.target || m.weight <= 0) continue;
        // Weight 1 at x 0 and weight 3 at x 8 give 24 / 4 = 6.
        sum += m.target->position() * m.weight;
        weights += m.weight;
    }
    return weights > 0 ? sum / weights : transform()->position();
}

float CameraTargetGroup::Radius() const {
    // Measured from the weighted centre, so the sphere is not the smallest possible one.
    Vec3 c = Center();
    float r = 0.0f;
    for (const Target& m : targets_)
        if (m.target && m.weight > 0) r = std::max(r, glm::length(m.target->position() - c) + m.radius);
    return r;
}

} // namespace engine
