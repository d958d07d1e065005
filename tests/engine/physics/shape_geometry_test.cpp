// The exact shape tests every trigger and query relies on, checked against brute force: a cast's
// distance against marching the caster along its path, overlaps against nearest-point distances.
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/physics/ShapeGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

struct Sampler {
    explicit Sampler(uint64_t seed) { Random::InitState(seed); }
    float Range(float a, float b) { return Random::Range(a, b); }
    Vec3 Point(float extent) { return Vec3(Range(-extent, extent), Range(-extent, extent), Range(-extent, extent)); }
    Vec3 Direction() { return glm::normalize(Random::onUnitSphere()); }
    WorldShape Shape(int type) {
        Vec3 c = Point(1.0f);
        Mat3 axes = glm::mat3_cast(Random::rotation());
        switch (type) {
        case 0: return WorldShape::MakeSphere(c, Range(0.2f, 1.0f));
        case 1: {
            Vec3 half = axes[1] * Range(0.0f, 1.0f);
            return WorldShape::MakeCapsule(c - half, c + half, Range(0.2f, 0.8f));
        }
        default: return WorldShape::MakeBox(c, axes, Vec3(Range(0.1f, 1.0f), Range(0.1f, 1.0f), Range(0.1f, 1.0f)));
        }
    }
};

/// The caster moved `t` along `dir`.
WorldShape Moved(WorldShape s, const Vec3& dir, float t) {
    s.a += dir * t;
    s.b += dir * t;
    s.center += dir * t;
    return s;
}

/// First touch found by marching and bisection; -1 when the path never touches. `graze` is the
/// smallest gap seen, so a path that only grazes the shape can be told apart.
float MarchedHit(const WorldShape& caster, const Vec3& dir, const WorldShape& target, float maxT, float& graze) {
    const float step = 0.004f;
    Vec3 pa, pb;
    graze = 1e9f;
    for (float t = 0.0f; t <= maxT; t += step) {
        float gap = ShapeGeometry::Closest(Moved(caster, dir, t), target, pa, pb);
        graze = std::min(graze, gap);
        if (!ShapeGeometry::Overlap(Moved(caster, dir, t), target)) continue;
        float lo = std::max(0.0f, t - step), hi = t;
        for (int i = 0; i < 30; ++i) {
            float mid = 0.5f * (lo + hi);
            (ShapeGeometry::Overlap(Moved(caster, dir, mid), target) ? hi : lo) = mid;
        }
        return hi;
    }
    return -1.0f;
}

TEST(ShapeGeometryTest, CastsMatchMarchingAgainstEveryShape) {
    Sampler rng(99);
    int hits = 0, checked = 0;
    for (int trial = 0; trial < 900; ++trial) {
        int type = trial % 3;
        WorldShape target = rng.Shape(type);
        Vec3 origin = rng.Point(4.0f);
        // Aim roughly at the target so most casts hit, some just graze or miss.
        Vec3 dir = glm::normalize(target.center + rng.Point(1.2f) - origin);
        float radius = trial % 4 == 0 ? 0.0f : rng.Range(0.05f, 0.5f);
        bool capsule = trial % 5 == 1;
        WorldShape caster = capsule ? WorldShape::MakeCapsule(origin, origin + rng.Direction() * rng.Range(0.1f, 1.0f), radius)
                                    : WorldShape::MakeSphere(origin, radius);
        Vec3 pa, pb;
        if (ShapeGeometry::Closest(caster, target, pa, pb) < 1e-3f) continue; // starts inside: never hit
        ShapeHit hit;
        bool found = capsule ? ShapeGeometry::CapsuleCast(target, caster.a, caster.b, radius, dir, 10.0f, hit)
                             : ShapeGeometry::SphereCast(target, origin, dir, radius, 10.0f, hit);
        float graze;
        float marched = MarchedHit(caster, dir, target, 10.0f, graze);
        ++checked;
        SCOPED_TRACE(testing::Message() << "trial " << trial << " type " << type << (capsule ? " capsule" : " sphere")
                                        << " radius " << radius);
        if (graze < 2e-3f && (marched < 0.0f) != !found) continue; // a graze either way is fine
        ASSERT_EQ(found, marched >= 0.0f);
        if (!found) continue;
        ++hits;
        EXPECT_NEAR(hit.distance, marched, 5e-3f);
        // The reported point lies on the target's surface, and the normal faces the caster.
        Vec3 onSurface = ShapeGeometry::ClosestPoint(target, hit.point + hit.normal * 1e-3f);
        EXPECT_NEAR(glm::length(onSurface - hit.point), 0.0f, 5e-3f);
        EXPECT_LT(glm::dot(hit.normal, dir), 1e-3f);
    }
    EXPECT_GT(hits, 300);
    EXPECT_GT(checked, 600);
}

TEST(ShapeGeometryTest, OverlapAgreesWithTheNearestPointDistance) {
    Sampler rng(7);
    int overlaps = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        WorldShape s = rng.Shape(trial % 3), t = rng.Shape((trial / 3) % 3);
        Vec3 pa, pb;
        float gap = ShapeGeometry::Closest(s, t, pa, pb);
        bool overlap = ShapeGeometry::Overlap(s, t);
        if (gap > 0.0f && gap < 1e-4f) continue; // touching: either answer
        ASSERT_EQ(overlap, gap == 0.0f) << "trial " << trial << " gap " << gap;
        if (overlap) {
            ++overlaps;
            Vec3 point, normal;
            float depth;
            ShapeGeometry::Contact(s, t, point, normal, depth);
            EXPECT_GE(depth, -1e-4f);
            EXPECT_NEAR(glm::length(normal), 1.0f, 1e-3f);
            // Pushing s out along the normal by the depth (and a little) separates them.
            EXPECT_FALSE(ShapeGeometry::Overlap(Moved(s, normal, depth + 2e-2f), t))
                << "trial " << trial << " types " << int(s.type) << int(t.type) << " depth " << depth;
        } else {
            EXPECT_NEAR(glm::length(pa - pb), gap, 2e-3f);
        }
    }
    EXPECT_GT(overlaps, 300);
}

} // namespace
