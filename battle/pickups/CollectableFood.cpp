/*
 * Moves a magnetised food piece towards the shared target, keeping its own height, by an
 * interpolation whose factor grows frame by frame.
 */
#include "battle/pickups/CollectableFood.h"

#include "engine/core/Mathf.h"

#include <cmath>

using namespace engine;

Vec3 CollectableFood::Slerp(const Vec3& a, const Vec3& b, float t) {
    t = Mathf::Clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    // A near-zero vector has no direction to turn, so the points are blended in a straight line.
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    Vec3 na = a / la, nb = b / lb;
    float d = Mathf::Clamp(glm::dot(na, nb), -1.0f, 1.0f);
    float angle = std::acos(d);
    Vec3 dir;
    if (angle < 1e-4f) {
        dir = na + (nb - na) * t;
    } else {
        float s = std::sin(angle);
        dir = na * (std::sin((1.0f - t) * angle) / s) + nb * (std::sin(t * angle) / s);
    }
    return Mathf::Normalized(dir) * (la + (lb - la) * t);
}

void CollectableFood::Update() {
    if (!isMagnet || !target) return;
    Vec3 p = transform()->position();
    Vec3 goal = target->position();
    goal.y = p.y;
    transform()->SetPosition(Slerp(p, goal, lerpFactor));
    // The first step, at factor 0, moves nothing; 1 is reached after about 200 frames.
    if (lerpFactor < 1.0f) lerpFactor += 0.005f;
}
