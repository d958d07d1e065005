// World conventions: left-handed, +z forward, Euler Z then X then Y in degrees.
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Uses EXPECT rather than ASSERT, so a wrong vector reports each bad component; eps absorbs the
// sine and cosine rounding of the rotations.
void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(MathTest, EulerConventions) {
    ExpectVec(Quaternion::Euler(0, 90, 0) * Vec3(0, 0, 1), {1, 0, 0});   // yaw right
    ExpectVec(Quaternion::Euler(90, 0, 0) * Vec3(0, 0, 1), {0, -1, 0});  // pitch down
    ExpectVec(Quaternion::Euler(0, 0, 90) * Vec3(1, 0, 0), {0, 1, 0});   // roll
    // Z first, then X, then Y.
    Quat q = Quaternion::Euler(30, 45, 60);
    // In a quaternion product the rightmost factor turns the vector first, so Z stands last here
    // and Y first.
    Quat composed = Quaternion::AngleAxis(45, {0, 1, 0}) * Quaternion::AngleAxis(30, {1, 0, 0}) *
                    Quaternion::AngleAxis(60, {0, 0, 1});
    // q and -q are the same rotation, so the dot product may be 1 or -1 and only its size counts.
    EXPECT_NEAR(std::fabs(glm::dot(q, composed)), 1.0f, 1e-5f);
}

TEST(MathTest, EulerAnglesRoundTripIn0To360) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 10, 5}, {45, 270, 180}, {80, 0, 0}, {0, 359, 0}};
    for (const Vec3& e : cases) {
        Vec3 back = Quaternion::EulerAngles(Quaternion::Euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Compares the rotations instead of the angles, since different Euler triples can describe
        // one orientation.
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 0.01f) << e.x << "," << e.y;
    }
}

TEST(MathTest, LookRotationFacesTheDirectionWithYawAtan2) {
    Vec3 dir = glm::normalize(Vec3(1, 0, 1));
    Quat q = Quaternion::LookRotation(dir);
    ExpectVec(q * Vec3(0, 0, 1), dir);
    // For (1, 0, 1) the yaw is atan2(0.707, 0.707), which is 45 degrees.
    EXPECT_NEAR(Quaternion::EulerAngles(q).y, std::atan2(dir.x, dir.z) * Mathf::Rad2Deg, 1e-3f);
    // A zero vector has no direction to face, so identity is expected instead of NaN values.
    EXPECT_EQ(Quaternion::LookRotation(Vec3(0)), QuatIdentity);
}

TEST(MathTest, RotateTowardsAndAngles) {
    Quat a = QuatIdentity, b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(a, b, 30), a), 30.0f, 1e-3f);
    // Takes the short way round with its sign: 10 - 350 is -340, and adding 360 gives 20.
    EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20.0f, 1e-5f);
    EXPECT_NEAR(Mathf::DeltaAngle(10, 350), -20.0f, 1e-5f);
    // Halves go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
}

TEST(MathTest, RandomRangesAndReplay) {
    Random::InitState(7);
    std::vector<float> first;
    bool sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "int max is exclusive";
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        sawMax |= v == 2;
        first.push_back(f);
    }
    EXPECT_TRUE(sawMax);
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(7);
    for (int i = 0; i < 2000; ++i) {
        // Draws the integer only to keep the sequence in step; the replay must repeat the same
        // calls in the same order.
        Random::Range(0, 3);
        ASSERT_EQ(Random::Range(-1.0f, 1.0f), first[i]);
    }
    EXPECT_LE(glm::length(Random::insideUnitSphere()), 1.0f);
    EXPECT_NEAR(glm::length(Random::onUnitSphere()), 1.0f, 1e-5f);
}
