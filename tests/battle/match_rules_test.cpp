// Number rules of the match.
#include "battle/match/MatchRules.h"

#include <gtest/gtest.h>

// Checks HasChest against one list of levels that carry a chest and one of levels that do not.
TEST(MatchRulesTest, ChestLevels) {
    const int with[] = {2, 4, 6, 9, 11, 14, 16};
    const int without[] = {0, 1, 3, 5, 7, 8, 10, 12, 13};
    for (int l : with) EXPECT_TRUE(MatchRules::HasChest(l)) << l;
    for (int l : without) EXPECT_FALSE(MatchRules::HasChest(l)) << l;
}
