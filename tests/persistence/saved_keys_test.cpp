// The table of every saved key: a fresh store reads each default, families resolve.
#include "persistence/DataController.h"
#include "persistence/MaterialsData.h"
#include "persistence/SavedKeys.h"

#include "engine/render/Material.h"
#include "tests/testkit/TestApp.h"

using namespace engine;

namespace {
using SavedKeysTest = testkit::TestApp;
}

// Walks the whole table on an empty store and reads each key with the default for its type, then
// compares a few defaults with DataController and with fixed numbers. A key added to the table is
// covered here without touching the test.
TEST_F(SavedKeysTest, FreshStoreReadsEveryDefault) {
    for (const SavedKey& k : SavedKeys::All()) {
        // A family entry is only part of a key and needs a name. A leading underscore marks an
        // ending, so "_Index" becomes "Tower_Index"; otherwise the name goes behind, and "outfit_"
        // becomes "outfit_tiger".
        std::string key = k.prefix ? (k.key.front() == '_' ? "Tower" + std::string(k.key) : std::string(k.key) + "tiger")
                                   : std::string(k.key);
        // The key must be absent, or the reads below would return a stored value and prove nothing
        // about the default.
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
        switch (k.type) {
        case Prefs::Type::Int: EXPECT_EQ(Prefs::GetInt(key, k.intDefault), k.intDefault) << key; break;
        // Exact comparison is fine for floats here, because the default comes back without any
        // arithmetic.
        case Prefs::Type::Float: EXPECT_EQ(Prefs::GetFloat(key, k.floatDefault), k.floatDefault) << key; break;
        case Prefs::Type::String:
            EXPECT_EQ(Prefs::GetString(key, k.stringDefault), std::string(k.stringDefault)) << key;
            break;
        }
    }
    // The facade's defaults agree with the table.
    EXPECT_EQ(DataController::CurrentLevel(), SavedKeys::Find("current_level")->intDefault);
    EXPECT_EQ(SavedKeys::Find("total_coin")->intDefault, 200);
    EXPECT_EQ(SavedKeys::Find("HungerPoint")->floatDefault, 10.0f);
    EXPECT_EQ(SavedKeys::Find("currentOutfit")->stringDefault, "Default");
}

TEST_F(SavedKeysTest, FamiliesResolveToTheirEntry) {
    // "Farm_Waiting_Time" contains "_Waiting" as well but must resolve to the longer ending, and a
    // name may hold underscores of its own, as "tiger_x_peacock" does.
    struct Case {
        const char* stored;
        const char* family;
    } cases[] = {{"Farm_Waiting_Time", "_Waiting_Time"}, {"Farm_Waiting", "_Waiting"}, {"Farm_Index", "_Index"},
                 {"animals_unlock_tiger_x_peacock", "animals_unlock_"}, {"CurrentHit_Sword", "CurrentHit_"},
                 {"outfit_Knight", "outfit_"}, {"sound", "sound"}};
    for (const Case& c : cases) {
        const SavedKey* k = SavedKeys::Find(c.stored);
        // Stops before the pointer is used if the key has no entry.
        ASSERT_NE(k, nullptr) << c.stored;
        EXPECT_EQ(k->key, c.family) << c.stored;
    }
    EXPECT_EQ(SavedKeys::Find("not_a_game_key"), nullptr);
    EXPECT_EQ(SavedKeys::Find("_Index"), nullptr) << "a family needs a name";
}

TEST_F(SavedKeysTest, IslandMaterialsLoadFromTheirAsset) {
    using namespace Nimbrel::Scripts::Application::Data;
    // The materials are static and are filled by this call, so it has to come before any of the
    // reads.
    MaterialsManager::Initialize();
    ASSERT_NE(MaterialsManager::materialsData, nullptr);
    ASSERT_TRUE(MaterialsManager::materialsData->norrmalEnv);
    ASSERT_TRUE(MaterialsManager::materialsData->transparentEnv);
    EXPECT_LT(MaterialsManager::materialsData->transparentEnv->color().a, 1.0f) << "waiting objects are see-through";
}

// Uses no fixture, since a range follows from the key's text alone and no store is read.
TEST(SavedKeysRange, EverySavedNumberHasTheRangeTheGameCanHold) {
    // The lower bound of -1 for an index keeps room for "nothing built yet". Rows that are not
    // bounded carry zeros that are never compared.
    struct Case {
        const char* key;
        bool bounded;
        double lo, hi;
    } cases[] = {
        {"total_coin", true, 0, SavedKeys::kMaxCount},
        {"current_level_display", true, 0, SavedKeys::kMaxCount},
        {"current_level", true, 0, 1e6},
        {"Farm_Index", true, -1, 1e6},
        {"Farm_Waiting_Time", true, 0, SavedKeys::kMaxCount},
        {"currentOutfitProgress", true, 0, 100},
        {"HungerPoint", true, 0, 1e6},
        {"Farm_Waiting", false, 0, 0}, // a flag: any integer, only 1 is true
        {"sound", false, 0, 0},
        {"current_pet", false, 0, 0},
        {"not_a_key_of_ours", false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto r = SavedKeys::Range(c.key);
        // Has to stop the test on a mismatch, because a missing range cannot be read below.
        ASSERT_EQ(r.has_value(), c.bounded) << c.key;
        if (!r) continue;
        EXPECT_EQ(r->lo, c.lo) << c.key;
        EXPECT_EQ(r->hi, c.hi) << c.key;
    }
}
