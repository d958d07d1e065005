// The species catalogue, its saved marks, the tables, the recipes and the level table's cages.
#include "collection/AnimalData.h"
#include "collection/AnimalsTable.h"
#include "collection/MergeRecipe.h"
#include "collection/PetModel.h"
#include "content/game/CollectionPrefabs.h"
#include "foundation/Events.h"
#include "battle/levels/LevelData.h"
#include "persistence/DataController.h"
#include "tests/testkit/TestApp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"

#include <algorithm>
#include <set>

using namespace engine;

namespace {
// The cache is cleared for each test, so a test does not start from tables that an earlier one had
// loaded.
class CatalogueTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        Resources::ClearCache();
    }
    static AnimalData* A(const char* name) { return AnimalData::GetAnimals(name); }
    static std::vector<std::string> Collected() { return DataController::LoadTotalAnimal().totalAnimals; }
};
} // namespace

TEST_F(CatalogueTest, ThirtySpeciesEachWithAModelAPictureKeyAndAHybridStrongerThanItsParents) {
    AnimalsTable* plain = Resources::Load<AnimalsTable>(AnimalsTable::kPlainPath);
    AnimalsTable* hybrid = Resources::Load<AnimalsTable>(AnimalsTable::kHybridPath);
    MergeRecipe* recipe = Resources::Load<MergeRecipe>(MergeRecipe::kPath);
    ASSERT_TRUE(plain && hybrid && recipe);
    EXPECT_EQ(plain->Length(), 20);
    EXPECT_EQ(hybrid->Length(), 10);
    EXPECT_EQ(recipe->Length(), 10);
    // Must come before the loop, which looks up and instantiates each species' model.
    content::RegisterCollectionPrefabs();
    std::set<std::string> names;
    // Names from both tables go into one set, so 20 plain and 10 hybrid species reach 30 only if
    // none is repeated, within a table or across the two.
    for (const AnimalsTable* t : {plain, hybrid})
        for (const AnimalData* a : t->animals) {
            names.insert(a->name);
            EXPECT_GT(a->attack, 0.0f) << a->name;
            EXPECT_FALSE(a->ui.empty()) << a->name;
            const Prefab* model = a->prefabs();
            // Has to stop the test, because the next line instantiates the model.
            ASSERT_NE(model, nullptr) << a->name;
            GameObject* go = Object::Instantiate(model);
            EXPECT_NE(go->GetComponent<PetModel>(), nullptr) << a->name << " cannot serve as a pet";
            EXPECT_NE(go->GetComponent<PetModel>()->GetAnimator(), nullptr) << a->name;
            Object::Destroy(go);
        }
    EXPECT_EQ(names.size(), 30u) << "no species listed twice";
    // Every hybrid comes from one recipe, bites harder than both parents and cannot be made
    // before both parents can be owned.
    recipe->ConflictCheck("");
    EXPECT_EQ(recipe->conflict, "");
    for (const AnimalData* h : hybrid->animals) {
        const MergeRecipe::Data* r = recipe->FindByResult(h);
        ASSERT_NE(r, nullptr) << h->name;
        EXPECT_GT(h->attack, std::max(r->partOne->attack, r->partTwo->attack)) << h->name;
        // A hybrid takes the later of its parents' levels. With the tiger at row 0 and the peacock
        // at row 1, tiger_x_peacock gets 1.
        EXPECT_EQ(h->levelRequire, std::max(r->partOne->levelRequire, r->partTwo->levelRequire)) << h->name;
    }
}

TEST_F(CatalogueTest, RecipesMatchEitherOrderAndTheConflictCheckNamesSharedResults) {
    MergeRecipe* recipe = Resources::Load<MergeRecipe>(MergeRecipe::kPath);
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ(recipe->GetResult(A("peacock"), A("tiger")), A("tiger_x_peacock"));
    EXPECT_EQ(recipe->GetResult(A("tiger"), A("peacock")), A("tiger_x_peacock"));
    // A species paired with itself and a half-filled pair both give null, so a caller can ask
    // before the second pick is made.
    EXPECT_EQ(recipe->GetResult(A("tiger"), A("tiger")), nullptr);
    EXPECT_EQ(recipe->GetResult(A("tiger"), nullptr), nullptr);

    MergeRecipe shared;
    // Entries 0 and 2 have different parents but the same result, cat_x_owl; entry 1 shares
    // nothing. So the check must compare results, not parents.
    shared.mergeData = {{A("cat"), A("dog"), A("cat_x_owl")}, {A("pig"), A("cow"), A("pig_x_duck")},
                        {A("owl"), A("cat"), A("cat_x_owl")}};
    // The argument comes back unchanged; the findings go to the conflict field.
    EXPECT_EQ(shared.ConflictCheck("kept"), "kept");
    // Each clash is listed from both sides, 0-2 and then 2-0, so someone looking at either entry
    // finds its partner.
    EXPECT_EQ(shared.conflict, "Conflict At:0-2\nConflict At:2-0\n");
}

TEST_F(CatalogueTest, CagesFreeTigerThenPeacockFirstAndEveryPlainSpeciesSomewhere) {
    const LevelData* levels = Resources::Load<LevelData>("Level Data");
    AnimalsTable* plain = Resources::Load<AnimalsTable>(AnimalsTable::kPlainPath);
    ASSERT_TRUE(levels && plain);
    EXPECT_EQ((*levels)[0].animalJail, "tiger");
    EXPECT_EQ((*levels)[1].animalJail, "peacock");
    // Holds the row of the last cage seen. Rows 0 and 1 skip the distance check, so tiger and
    // peacock may be neighbours; from then on cages are at least two rows apart. After the peacock
    // at row 1, a cage at row 2 would fail and row 3 is the first allowed.
    int last = -10;
    for (int i = 0; i < levels->Length(); ++i) {
        // A row without a cage leaves the last row as it was, so the distance is counted from cage
        // to cage.
        if (!(*levels)[i].HavePet()) continue;
        EXPECT_NE(A((*levels)[i].animalJail.c_str()), nullptr) << "row " << i;
        if (i > 1) {
            EXPECT_GE(i - last, 2) << "cages at rows " << last << " and " << i << " come too close";
        }
        last = i;
    }
    // Sorts a copy, since the loaded table's own order is not this test's to change. The sort is
    // stable, so species with equal levels keep their table order.
    std::vector<const AnimalData*> byLevel(plain->animals.begin(), plain->animals.end());
    std::ranges::stable_sort(byLevel, {}, &AnimalData::levelRequire);
    EXPECT_EQ(byLevel[0]->name, "tiger");
    EXPECT_EQ(byLevel[1]->name, "peacock");
    for (const AnimalData* a : plain->animals) {
        // Guards the index on the next line: levelRequire is used directly as a row number,
        // counted from 0.
        ASSERT_LT(a->levelRequire, levels->Length()) << a->name;
        EXPECT_EQ((*levels)[a->levelRequire].animalJail, a->name) << a->name << " is freed where the book says";
    }
}

// Row 2 exists but has no cage; -1 and 100000 lie outside the table. All three must give null
// rather than the nearest row.
TEST_F(CatalogueTest, CurrentCageReadsTheSavedLevelsRow) {
    struct Case {
        int level;
        const char* want; // null: none
    } cases[] = {{0, "tiger"}, {1, "peacock"}, {2, nullptr}, {-1, nullptr}, {100000, nullptr}};
    for (const Case& c : cases) {
        DataController::SetCurrentLevel(c.level);
        AnimalData* got = AnimalData::GetCurrentAnimalJailData();
        if (c.want) {
            ASSERT_NE(got, nullptr) << c.level;
            EXPECT_EQ(got->name, c.want);
        } else {
            EXPECT_EQ(got, nullptr) << c.level;
        }
    }
    EXPECT_EQ(AnimalData::GetAnimals("unicorn"), nullptr);
    EXPECT_EQ(AnimalData::GetAnimals(""), nullptr);
}

// Each event is written down as four digits: the tiger's new mark, its unlock mark, the global
// new-animal marker and the length of the collected list. "1112" after the owl thus means that the
// tiger's marks still stand and the list has grown to two.
TEST_F(CatalogueTest, UnlockWritesItsMarksInOrderAndListsASpeciesOnce) {
    AnimalData* tiger = A("tiger");
    AnimalData* owl = A("owl");
    ASSERT_TRUE(tiger && owl);
    // The collected list is written before the unlock mark: a listener of NewAnimalUnlocked sees
    // every mark already.
    std::vector<std::string> seen;
    auto probe = Delegate<void()>([&] {
        seen.push_back(std::to_string(Prefs::GetInt("is_new_tiger", 0)) + std::to_string(Prefs::GetInt("animals_unlock_tiger", 0)) +
                       std::to_string(Prefs::GetInt(AnimalData::kNewAnimalUnlockKey, 0)) +
                       std::to_string(static_cast<int>(Collected().size())));
    });
    Nimbrel::Events::NewAnimalUnlocked.Subscribe(probe);
    EXPECT_FALSE(tiger->IsUnlock());
    tiger->Unlock();
    // Both marks are put back to 0 so that the second Unlock has to set them again; otherwise
    // "1111" would prove nothing the second time.
    tiger->SetIsNew(false);
    Prefs::SetInt(AnimalData::kNewAnimalUnlockKey, 0);
    tiger->Unlock();
    owl->Unlock();
    // The probe refers to this test's locals, so it must be off the event before they go.
    Nimbrel::Events::NewAnimalUnlocked.Unsubscribe(probe);
    EXPECT_EQ(seen, (std::vector<std::string>{"1111", "1111", "1112"}))
        << "gaining an owned species marks it new again and leaves the list alone";
    EXPECT_EQ(Collected(), (std::vector<std::string>{"tiger", "owl"}));
    EXPECT_TRUE(tiger->IsUnlock() && tiger->IsNew());
    // Types stay as the key table says.
    EXPECT_EQ(Prefs::TypeOf("animals_unlock_tiger"), Prefs::Type::Int);
    EXPECT_EQ(Prefs::TypeOf("Count_Of_All_Animal_Merge"), Prefs::Type::String);
}

TEST_F(CatalogueTest, ADamagedCollectedListIsLoggedAndRebuiltFromTheUnlockMarks) {
    Prefs::SetInt("animals_unlock_cat", 1);
    Prefs::SetInt("animals_unlock_dog", 1);
    // The text breaks off after the comma and cannot be parsed. It names only the cat, so the dog
    // can come back only through its unlock mark.
    Prefs::SetString(DataController::CountOfAllAnimalsKey, "{\"totalAnimals\":[\"cat\",");
    A("owl")->Unlock();
    EXPECT_TRUE(Logged("{\"totalAnimals\":[\"cat\",")) << "the damaged text is kept in the log";
    EXPECT_TRUE(Logged("rebuilt from the unlock marks"));
    const std::vector<std::string> got = Collected();
    // Exactly three: the cat, found in both the damaged text and the marks, must not be listed
    // twice. The order after a rebuild is left open.
    EXPECT_EQ(got.size(), 3u);
    for (const char* n : {"cat", "dog", "owl"}) EXPECT_NE(std::ranges::find(got, n), got.end()) << n;
}

TEST_F(CatalogueTest, MissingAndMainPetMarks) {
    AnimalData* fox = A("fox");
    EXPECT_FALSE(fox->IsMissing());
    fox->SetMissing();
    EXPECT_TRUE(fox->IsMissing());
    EXPECT_FALSE(fox->IsUnlock()) << "a missing species stays locked";
    int changed = 0;
    auto count = Delegate<void()>([&] { ++changed; });
    // Subscribed just around SetMainPet, so the count of 1 belongs to that call alone.
    Nimbrel::Events::PetChanged.Subscribe(count);
    fox->SetMainPet();
    Nimbrel::Events::PetChanged.Unsubscribe(count);
    EXPECT_EQ(DataController::CurrentPet(), "fox");
    EXPECT_EQ(changed, 1);
}
