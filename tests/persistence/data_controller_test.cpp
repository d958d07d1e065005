// Saved values through DataController: defaults, records, flag rules.
#include "foundation/Events.h"
#include "persistence/DataController.h"
#include "tests/testkit/TestApp.h"

using namespace engine;

namespace {
// Reads and writes saved values through DataController and compares them with the raw text or
// numbers in Prefs. Going below the facade lets the tests pin the stored format, plant damaged
// records and tell a default from a saved value. Several handlers count into local variables of
// their test, so the subscribers are dropped in TearDown before they could be called with those
// variables gone.
class DataControllerTest : public testkit::TestApp {
protected:
    void TearDown() override {
        Nimbrel::Events::ClearAll();
        TestApp::TearDown();
    }
};
} // namespace

TEST_F(DataControllerTest, FreshStoreReadsDefaultsAndWritesNothing) {
    EXPECT_EQ(DataController::CurrentLevel(), 0);
    EXPECT_EQ(DataController::CurrentLevelDisplay(), 0);
    EXPECT_EQ(DataController::CurrentPet(), "");
    EXPECT_FALSE(DataController::IsShowTutorials());
    EXPECT_FALSE(DataController::IsShowTutorialWeapon());
    EXPECT_FALSE(DataController::IsShowTutorialsPet());
    EXPECT_FALSE(DataController::IsShowTutorialsStats());
    EXPECT_FALSE(DataController::NewPetMerge());
    EXPECT_EQ(DataController::CountOfAnimalMerge(), 0);
    EXPECT_EQ(DataController::LoadCharacterData(), CharacterData{});
    EXPECT_TRUE(DataController::LoadTotalAnimal().totalAnimals.empty());
    // This has to follow the load above: it shows that reading a missing record hands back the
    // default without saving it.
    EXPECT_FALSE(Prefs::HasKey("character_data")) << "the default record is not stored";
    EXPECT_FALSE(DataController::IsShowSpecialOfferPet);
}

TEST_F(DataControllerTest, RecordsAreWrittenInTheirExactForm) {
    int raised = 0;
    Nimbrel::Events::CharacterStatsChanged.Subscribe(Delegate<void()>([&] { ++raised; }));
    // Five different values, so two fields swapped on the way out or back in would show.
    DataController::SaveCharacterData({1, 2, 3, 4, 5});
    // The text is compared character for character, so field order and the lack of spaces are part
    // of the format.
    EXPECT_EQ(Prefs::GetString("character_data"), R"({"health":1,"attack":2,"speed":3,"charge":4,"bounce":5})");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(DataController::LoadCharacterData(), (CharacterData{1, 2, 3, 4, 5}));
    DataController::SaveTotalAnimal({});
    // An empty list is still written as an array with its length, not left out.
    EXPECT_EQ(Prefs::GetString("Count_Of_All_Animal_Merge"), R"({"totalAnimals":[],"Length":0})");
    DataController::AddTotalAnimal("tiger");
    DataController::AddTotalAnimal("peacock");
    // Each call adds to what is already stored, keeps the order of arrival and works out Length
    // again.
    EXPECT_EQ(Prefs::GetString("Count_Of_All_Animal_Merge"), R"({"totalAnimals":["tiger","peacock"],"Length":2})");
}

TEST_F(DataControllerTest, AddingAKnownAnimalDoesNotRewriteTheKey) {
    // The spaces and the wrong length are deliberate: a rewrite would give compact text with
    // Length 1, so even one that kept the same animals would be noticed.
    const std::string stored = R"({ "totalAnimals": ["tiger"], "Length": 7 })"; // Length is ignored on read
    Prefs::SetString("Count_Of_All_Animal_Merge", stored);
    DataController::AddTotalAnimal("tiger");
    EXPECT_EQ(Prefs::GetString("Count_Of_All_Animal_Merge"), stored);
    // The length comes from the one animal in the list, not from the stored 7.
    EXPECT_EQ(DataController::LoadTotalAnimal().Length(), 1);
}

TEST_F(DataControllerTest, FlagRules) {
    DataController::SetIsShowTutorialWeapon(true);
    // Once true, the flag ignores a later false, so this call must leave it set.
    DataController::SetIsShowTutorialWeapon(false);
    EXPECT_TRUE(DataController::IsShowTutorialWeapon()) << "the weapon tutorial flag never goes back";
    // Only a stored 1 counts as true; 2 and -1 are not zero and still read as false.
    for (int stored : {2, -1, 0}) {
        Prefs::SetInt("is_show_tutorials", stored);
        EXPECT_FALSE(DataController::IsShowTutorials()) << "stored " << stored;
    }
    Prefs::SetInt("is_show_tutorials", 1);
    EXPECT_TRUE(DataController::IsShowTutorials());
}

TEST_F(DataControllerTest, CurrentPetRaisesEveryTime) {
    int raised = 0;
    Nimbrel::Events::PetChanged.Subscribe(Delegate<void()>([&] { ++raised; }));
    DataController::SetCurrentPet("cat");
    // Choosing the pet already in use still raises the event, so subscribers must cope with
    // hearing the same pet twice.
    DataController::SetCurrentPet("cat");
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(DataController::CurrentPet(), "cat");
}

TEST_F(DataControllerTest, UnreadableRecordsFallBackWithAWarning) {
    // The rows cover text that is not JSON, a word for a number, numbers beyond a 32-bit int
    // (3000000000 is above 2147483647), a fraction where a whole number is needed, and arrays
    // where an object belongs.
    struct Case {
        const char* key;
        const char* text;
    } cases[] = {{"character_data", "{not json"},
                 {"character_data", R"({"health":"lots"})"},
                 {"character_data", R"({"health":1e30})"},
                 {"character_data", R"({"attack":3000000000})"},
                 {"character_data", R"({"speed":2.5})"},
                 {"character_data", "[1,2,3]"},
                 {"Count_Of_All_Animal_Merge", "[]"}};
    for (const Case& c : cases) {
        Prefs::SetString(c.key, c.text);
        // Both loaders run for every row. The last row damages the animal list while the array
        // from the row before is still stored for the character, so there both fall back together.
        EXPECT_EQ(DataController::LoadCharacterData(), CharacterData{}) << c.text;
        EXPECT_TRUE(DataController::LoadTotalAnimal().totalAnimals.empty()) << c.text;
    }
    EXPECT_TRUE(Logged("cannot be read"));
}
