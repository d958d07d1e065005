// Stat and level tables: lookups, and the authored data's shape and balance rules.
#include "battle/levels/LevelData.h"
#include "battle/fighters/UpgradeTable.h"
#include "tests/testkit/TestApp.h"

using namespace engine;

namespace {
using TablesTest = testkit::TestApp;

// Health numbers the rows from 1 in the order given, so a lookup's Health tells which row came
// back even when levels repeat: {1, 2, 2, 3} gives Health 1, 2, 3, 4.
UpgradeTable MakeTable(std::initializer_list<int> levels) {
    UpgradeTable t;
    float h = 1;
    for (int l : levels) t.rows().push_back({.Level = l, .Health = h++});
    return t;
}
} // namespace

TEST_F(TablesTest, GetDatByLevelTakesTheFirstMatchOrTheLastRow) {
    UpgradeTable t = MakeTable({1, 2, 2, 3});
    EXPECT_EQ(t.GetDatByLevel(2).Health, 2) << "the earlier of two equal levels";
    EXPECT_EQ(t.GetDatByLevel(99).Health, 4) << "above every level: the last row";
    // A level below the first row is a miss like one above the last, so it too falls to the last
    // row and not to the nearest one.
    EXPECT_EQ(t.GetDatByLevel(-5).Health, 4);
    EXPECT_EQ(t[0].Health, 1);
}

TEST_F(TablesTest, AuthoredStatTablesLoadAndGrow) {
    struct Case {
        const char* path;
        int minRows;
    } cases[] = {{"Tables/Hero", 20}, {"Tables/Enemy", 10}, {"Tables/Boss", 10},
                 {"Tables/EnemyBomb", 10}, {"Tables/EnemyShield", 10}, {"Tables/EnemyMage", 10}};
    for (const Case& c : cases) {
        UpgradeTable* t = Resources::Load<UpgradeTable>(c.path);
        // ASSERT leaves the test at once, so the row checks below never dereference a table that
        // failed to load.
        ASSERT_NE(t, nullptr) << c.path;
        EXPECT_GE(t->Length(), c.minRows) << c.path;
        // Starts at 1 because a row is compared with the one before it. Equal neighbours pass for
        // health and attack, which may stay level but not fall.
        for (int i = 1; i < t->Length(); ++i) {
            EXPECT_GE((*t)[i].Health, (*t)[i - 1].Health) << c.path << " row " << i;
            EXPECT_GE((*t)[i].Attack, (*t)[i - 1].Attack) << c.path << " row " << i;
            EXPECT_LE((*t)[i].MinStrength, (*t)[i].MaxStrength) << c.path << " row " << i;
        }
    }
    UpgradeTable* hero = Resources::Load<UpgradeTable>("Tables/Hero");
    EXPECT_EQ(hero->Length(), 20) << "the stats popup's percentages assume 20 levels";
    // Strict growth is asked from row 2 against row 1 on; row 0's price is not compared.
    for (int i = 2; i < hero->Length(); ++i) EXPECT_GT((*hero)[i].PriceAttack, (*hero)[i - 1].PriceAttack);
}

TEST_F(TablesTest, LevelTableRowsAreFightable) {
    LevelData* levels = Resources::Load<LevelData>("Level Data");
    ASSERT_NE(levels, nullptr);
    ASSERT_GE(levels->Length(), 40);
    int bossLevels = 0;
    for (int i = 0; i < levels->Length(); ++i) {
        const auto& r = (*levels)[i];
        EXPECT_GT(r.Enemy1 + r.Boss + r.EnemyBomb + r.EnemyMage + r.EnemyShield, 0) << "row " << i;
        EXPECT_GT(r.Reward, r.FailReward) << "row " << i;
        // The comparison adds 1 or 0, so this counts levels with a boss and not the bosses in
        // them.
        bossLevels += r.Boss > 0;
    }
    EXPECT_GE(bossLevels, 5);
    EXPECT_EQ((*levels)[0].Enemy1 + (*levels)[0].Boss, 1) << "level 1 is a gentle start";
    EXPECT_GT((*levels)[levels->Length() - 1].Reward, (*levels)[0].Reward * 3) << "rewards grow";
    LevelData::Data none;
    for (const char* jail : {"", "None"}) {
        none.animalJail = jail;
        EXPECT_FALSE(none.HavePet()) << jail;
    }
    none.animalJail = "tiger";
    EXPECT_TRUE(none.HavePet());
}

TEST_F(TablesTest, LevelTableIntroducesEachKindInTurnThenMixesThem) {
    LevelData* levels = Resources::Load<LevelData>("Level Data");
    ASSERT_NE(levels, nullptr);
    ASSERT_GE(levels->Length(), 100);
    struct Kind {
        const char* name;
        // A pointer to member lets one loop read a different count column for each kind.
        int LevelData::Data::*count;
        const char* table;
        int firstFrom, firstTo; // shown level numbers the kind may first appear at
    } kinds[] = {{"shield", &LevelData::Data::EnemyShield, "Tables/EnemyShield", 5, 7},
                 {"mage", &LevelData::Data::EnemyMage, "Tables/EnemyMage", 11, 13},
                 {"bomb", &LevelData::Data::EnemyBomb, "Tables/EnemyBomb", 17, 19}};
    for (const Kind& k : kinds) {
        // Stays 0 when the kind never appears, which then fails the lower bound. Otherwise the
        // loop stops at the first hit and stores index + 1, so row 4 is reported as level 5.
        int first = 0;
        for (int i = 0; i < levels->Length() && !first; ++i)
            if ((*levels)[i].*k.count > 0) first = i + 1;
        EXPECT_GE(first, k.firstFrom) << k.name;
        EXPECT_LE(first, k.firstTo) << k.name;
        // Every level the table plays gets its own stat row (looked up as level + 1).
        const UpgradeTable* t = Resources::Load<UpgradeTable>(k.table);
        ASSERT_NE(t, nullptr) << k.table;
        EXPECT_GE(t->Length(), levels->Length()) << k.table;
        // GetDatByLevel falls back to the last row on a miss, so the returned Level is compared as
        // well: with 100 levels and a table ending at level 99, the lookup would still return a
        // row, but its Level would be 99.
        EXPECT_EQ(t->GetDatByLevel(levels->Length()).Level, levels->Length()) << k.table;
    }
    for (const char* table : {"Tables/Enemy", "Tables/Boss"})
        EXPECT_GE(Resources::Load<UpgradeTable>(table)->Length(), levels->Length()) << table;
    // From level 41 on every level holds at least two of the new kinds.
    for (int i = 40; i < levels->Length(); ++i) {
        const auto& r = (*levels)[i];
        // Each comparison is 1 or 0, so the sum is the number of kinds present, however many
        // enemies of one kind there are.
        EXPECT_GE((r.EnemyShield > 0) + (r.EnemyMage > 0) + (r.EnemyBomb > 0), 2) << "level " << i + 1;
    }
    // Rewards keep growing for the player who upgrades with them.
    for (int i = 5; i < levels->Length(); ++i)
        EXPECT_GT((*levels)[i].Reward, (*levels)[i - 5].Reward) << "level " << i + 1;
}
