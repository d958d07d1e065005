// The map object catalogue: levels, saved state, refused names and the price curve.
#include "island/MapObjectData.h"
#include "tests/testkit/TestApp.h"

#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {
using MapObjectTest = testkit::TestApp;

// Builds the smallest catalogue entry the parser accepts: a type, a name and a list holding one
// level. The refusal test spoils one part of it at a time, and the level test extends it to two
// levels and walks them through purchase and building. The last test reads the real catalogue
// instead and holds its sizes and prices against what play earns. The extra braces around the
// level matter: they make objectDatas an array of one object instead of an object.
nlohmann::json Entry(const std::string& name) {
    return {{"mapObjectType", 0}, {"name", name},
            {"objectDatas", {{{"mapObject", "m"}, {"name", "a"}, {"price", 10}, {"buildTime", 5}}}}};
}
} // namespace

TEST_F(MapObjectTest, BadEntriesAreRefused) {
    struct Case {
        const char* what;
        nlohmann::json j;
    };
    // Each variant changes one thing in an otherwise valid entry, so a refusal can only come from
    // that change.
    nlohmann::json noLevels = Entry("Hut");
    noLevels["objectDatas"] = nlohmann::json::array();
    nlohmann::json badType = Entry("Hut");
    badType["mapObjectType"] = 3;
    nlohmann::json negative = Entry("Hut");
    negative["objectDatas"][0]["price"] = -1;
    for (const Case& c : {Case{"slash in the name", Entry("Old/Hut")}, Case{"empty name", Entry("")},
                          Case{"no level", noLevels}, Case{"unknown type", badType},
                          Case{"negative price", negative}}) {
        MapObjectData d;
        EXPECT_ANY_THROW(from_json(c.j, d)) << c.what;
    }
    // The unchanged entry must load, or the refusals above could come from the helper itself.
    MapObjectData ok;
    EXPECT_NO_THROW(from_json(Entry("Hut"), ok));
}

TEST_F(MapObjectTest, LevelsFollowTheSavedIndex) {
    MapObjectData d;
    from_json(Entry("Hut"), d);
    // A copy of the only level makes two, with indices 0 and 1. Growing the list may move its
    // elements, so the addresses compared below are taken afterwards.
    d.objectDatas.push_back(d.objectDatas[0]);
    EXPECT_TRUE(d.IsFirstUnlock());
    EXPECT_EQ(d.GetCurrentObjectData(), nullptr);
    EXPECT_EQ(d.GetNextUnlockObjectData(), &d.objectDatas[0]);
    // Moves the saved index from -1 to 0 and marks the object as building in the same call.
    d.UnlockNextMapObject();
    EXPECT_TRUE(d.IsWaiting());
    EXPECT_FALSE(d.CanUnlock()) << "no purchase while building";
    // This call comes while level 0 is still building and must do nothing; otherwise the index
    // would reach 1.
    d.UnlockNextMapObject();
    EXPECT_EQ(d.GetUnlockedMapObjectIndex(), 0);
    // Running the wait down to 0 ends the building state, which lets the next unlock through.
    d.SetWaitTime(0);
    EXPECT_FALSE(d.IsWaiting());
    // Takes the index to 1, the last level. Clearing the flag directly then finishes it without
    // touching the wait time.
    d.UnlockNextMapObject();
    d.SetIsWaiting(false);
    EXPECT_TRUE(d.IsUnlockAll());
    EXPECT_FALSE(d.CanUnlock());
    EXPECT_EQ(d.GetNextUnlockObjectData(), nullptr);
}

TEST_F(MapObjectTest, CatalogueMatchesWhatFightsPay) {
    auto buildings = MapObjectData::LoadSorted(MapObjectData::kBuildingFolder);
    auto decor = MapObjectData::LoadSorted(MapObjectData::kDecorFolder);
    ASSERT_EQ(buildings.size(), 6u);
    ASSERT_EQ(decor.size(), 6u);
    EXPECT_EQ(MapObjectData::LoadAll().size(), 12u);
    // The start value lies far above any real price, so if no entry were open without animals the
    // limit of 320 below would fail.
    int cheapest = 1 << 30, total = 0;
    for (auto* b : buildings) EXPECT_GE(b->objectDatas.size(), 3u) << b->name;
    for (auto* d : decor) EXPECT_GE(d->objectDatas.size(), 2u) << d->name;
    for (auto* list : {&buildings, &decor})
        for (auto* d : *list)
            for (const ObjectData& l : d->objectDatas) {
                // Only entries that ask for no animals count, since a new player could not buy the
                // others yet.
                if (d->petRequire == 0) cheapest = std::min(cheapest, l.price);
                total += l.price;
            }
    // A fresh wallet holds 200 and the first fights pay 60-85 each: something within two levels.
    EXPECT_LE(cheapest, 200 + 60 * 2);
    // A hundred levels pay about 150,000 with boosters and bonus videos, a third of it to stats.
    EXPECT_GT(total, 50000);
    // A third of 150,000 spent on stats leaves about 100,000, so the whole catalogue stays
    // affordable with some room to spare.
    EXPECT_LT(total, 80000);
}
