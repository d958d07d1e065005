// The game's numeric helpers.
#include "foundation/Math.h"

#include <gtest/gtest.h>

#include <set>

using Nimbrel::Math;

// Pins the exact results of the numeric helpers, with the random ones seeded first so that their
// draws repeat from run to run.
TEST(GameMathTest, IntRandomIncludesBothEnds) {
    engine::Random::InitState(3);
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) seen.insert(Math::Random(3, 5));
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    // A step of 0 gives 0, even though that lies below the range.
    EXPECT_EQ(Math::Random(1, 10, 0), 0);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Math::Random(0, 100, 10) % 10, 0);
}

TEST(GameMathTest, OrdinalsRoundingAndAngles) {
    struct Case {
        int n;
        const char* suffix;
    } cases[] = {{1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"}, {11, "th"}, {12, "th"}, {13, "th"},
                 {21, "st"}, {33, "rd"}, {111, "th"}, {102, "nd"}, {0, "th"}};
    // 11, 12, 13 and 111 take "th" despite their last digit, while 102 follows its 2.
    for (const Case& c : cases) EXPECT_EQ(Math::Position(c.n), c.suffix) << c.n;
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(Math::Round(2.5), 2.0);
    EXPECT_EQ(Math::Round(3.5), 4.0);
    EXPECT_EQ(Math::Round(-2.5), -2.0);
    EXPECT_FLOAT_EQ(Math::WrapAngle(270), -90);
    EXPECT_FLOAT_EQ(Math::WrapAngle(-270), -270) << "the sign of the modulo is kept";
    EXPECT_FLOAT_EQ(Math::UnwrapAngle(-90), 270);
    EXPECT_FLOAT_EQ(Math::UnwrapAngle(45), 45);
    EXPECT_EQ(Math::GetTriangle(4), 10);
    EXPECT_FLOAT_EQ(Math::InverceTriangle(10), 4.0f);
    EXPECT_FLOAT_EQ(Math::Lerp(0, 10, 2), 10);
}

TEST(GameMathTest, ProbablyMatchesItsPercent) {
    engine::Random::InitState(9);
    int hits = 0;
    for (int i = 0; i < 10000; ++i) hits += Math::Probably(30);
    // The standard error over 10000 draws is about 0.005, so 0.02 leaves ample room.
    EXPECT_NEAR(hits / 10000.0, 0.30, 0.02);
    EXPECT_TRUE(Math::Probably(100));
    EXPECT_FALSE(Math::Probably(0));
}
