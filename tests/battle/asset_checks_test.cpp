// Every authored number is checked when its asset loads: a value out of range, not finite or of
// the wrong kind refuses the asset with a log line naming the file, the row and the field.
#include "island/CameraSettings.h"
#include "battle/levels/LevelData.h"
#include "battle/match/Slow.h"
#include "battle/fighters/UpgradeTable.h"
#include "engine/core/Resources.h"
#include "persistence/MaterialsData.h"
#include "progression/OutfitCollection.h"
#include "tests/testkit/TestApp.h"

#include <filesystem>
#include <fstream>
#include <functional>

using namespace engine;

namespace {
// Moves the resource root to a folder under the test's temporary directory, so that a test loads
// the assets it has written itself. The shipped root is kept for restoring it and for the test
// that reads the real assets.
class AssetChecks : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        // Has to be read before the next line replaces it.
        shipped_ = Resources::Root();
        Resources::SetRoot(tempDir() + "/assets");
    }
    void TearDown() override {
        // The root is static state: left as it is, it would carry over into the next test.
        Resources::SetRoot(shipped_);
        TestApp::TearDown();
    }
    // Writes one asset under the temporary root. The folders are created first because ofstream
    // does not make them, and the unnamed stream closes at the end of its statement, so the text
    // is on disk before a load. The cache is cleared because several cases reuse a path such as
    // "Level Data", and a record cached from one must not answer for the next.
    void Write(const std::string& path, const std::string& json) {
        const std::string file = tempDir() + "/assets/" + path + ".json";
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file) << json;
        Resources::ClearCache();
    }
    /// A log line that has every fragment.
    bool Said(std::initializer_list<std::string> fragments) const {
        // The fragments must share one line; two lines holding half of them each do not count.
        for (const std::string& line : logLines()) {
            bool all = true;
            for (const std::string& f : fragments) all = all && line.find(f) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    std::string shipped_;
};

// Builds a table of two rows, a good one and the same row with `change` added at its end, so the
// message has to name row 1 and not row 0. `change` must start with a comma. With `,"Health":-1`
// the second row holds "Health" twice, 5 and then -1, and the cases rely on the later one winning.
std::string StatRow(const std::string& change) {
    // The closing brace is left off so that more fields can follow.
    std::string row = R"({"Level":1,"Health":5,"Attack":1,"Speed":2,"Charge":3,"MinStrength":1,"MaxStrength":2)";
    return R"({"data":[)" + row + "}," + row + change + "}]}";
}
} // namespace

// Each case holds one authored mistake. Rows count from zero: a good level followed by one without
// enemies must be reported as row 1. The large numbers show that the check has to come before any
// narrowing, since 3000000000 forced into a 32-bit int would become -1294967296, and 1e300 does
// not fit a float.
TEST_F(AssetChecks, AnAuthoredNumberOutOfRangeRefusesItsAssetNamingFileRowAndField) {
    using Nimbrel::Scripts::Application::Data::MaterialsData;
    using Nimbrel::Scripts::Application::Data::OutfitCollection;
    // `load` hides the record type, which is a template argument, so that one table can cover
    // levels, upgrade tables, cameras and the rest.
    struct Case {
        const char* name;
        const char* path;
        std::string json;
        std::function<bool(const std::string&)> load; // true when the asset loaded
        std::vector<std::string> said;
    } cases[] = {
        {"a level with no enemies is never decided", "Level Data",
         R"({"data":[{"Enemy1":1,"Reward":5},{"Enemy1":0,"Reward":5}]})",
         [](const std::string& p) { return Resources::Load<LevelData>(p) != nullptr; },
         {"Level Data.json", "row 1", "a level needs 1 to 60 enemies, not 0"}},
        {"a huge count is not read as negative", "Level Data", R"({"data":[{"Enemy1":3000000000}]})",
         [](const std::string& p) { return Resources::Load<LevelData>(p) != nullptr; },
         {"row 0", "\"Enemy1\" must be a whole number from 0 to 60"}},
        {"a fractional count", "Level Data", R"({"data":[{"Enemy1":1,"Boss":1e30}]})",
         [](const std::string& p) { return Resources::Load<LevelData>(p) != nullptr; }, {"\"Boss\" must be a whole"}},
        {"a negative reward", "Level Data", R"({"data":[{"Enemy1":1,"Reward":-5}]})",
         [](const std::string& p) { return Resources::Load<LevelData>(p) != nullptr; }, {"\"Reward\""}},
        {"negative hero health", "Tables/Hero", StatRow(R"(,"Health":-1)"),
         [](const std::string& p) { return Resources::Load<UpgradeTable>(p) != nullptr; },
         {"Tables/Hero.json", "row 1", "\"Health\" must be a number from 0.1"}},
        {"health beyond a float", "Tables/Hero", StatRow(R"(,"Health":1e300)"),
         [](const std::string& p) { return Resources::Load<UpgradeTable>(p) != nullptr; }, {"row 1", "\"Health\""}},
        {"a charge that never fills", "Tables/Enemy", StatRow(R"(,"Charge":0)"),
         [](const std::string& p) { return Resources::Load<UpgradeTable>(p) != nullptr; }, {"row 1", "\"Charge\""}},
        {"strengths the wrong way round", "Tables/Boss", StatRow(R"(,"MinStrength":3,"MaxStrength":2)"),
         [](const std::string& p) { return Resources::Load<UpgradeTable>(p) != nullptr; }, {"\"MaxStrength\""}},
        {"a missing stat", "Tables/Boss", R"({"data":[{"Level":1,"Health":5,"Attack":1,"Charge":3,"MinStrength":1,"MaxStrength":2}]})",
         [](const std::string& p) { return Resources::Load<UpgradeTable>(p) != nullptr; }, {"row 0", "\"Speed\" is missing"}},
        {"a negative price", "Tables/Hero", StatRow(R"(,"PriceAttack":-10)"),
         [](const std::string& p) { return Resources::Load<UpgradeTable>(p) != nullptr; }, {"\"PriceAttack\""}},
        {"a camera behind nothing", "Settings/IslandCamera", R"({"followDistance":-4})",
         [](const std::string& p) { return Resources::Load<CameraSettings>(p) != nullptr; }, {"\"followDistance\""}},
        {"a camera vector of text", "Settings/IslandCamera", R"({"followDirection":[0,"down",1]})",
         [](const std::string& p) { return Resources::Load<CameraSettings>(p) != nullptr; }, {"\"followDirection\""}},
        {"slow motion faster than time", "Slow/Hit", R"({"duration":0.5,"timeScale":4})",
         [](const std::string& p) { return Resources::Load<SlowProfile>(p) != nullptr; }, {"\"timeScale\""}},
        {"an outfit type beyond the kinds", "Collection/OutfitCollection", R"({"outfitDatas":[{"name":"A","type":1e30}]})",
         [](const std::string& p) { return Resources::Load<OutfitCollection>(p) != nullptr; }, {"\"type\""}},
        {"a colour beyond 1", "Collection/MaterialsData",
         R"({"normal":{"color":[2,1,1,1]},"transparent":{"color":[1,1,1,0.5]}})",
         [](const std::string& p) { return Resources::Load<MaterialsData>(p) != nullptr; }, {"color items"}},
    };
    for (const Case& c : cases) {
        // The cases share the same expectations below, so a failure needs the case's name to tell
        // them apart.
        SCOPED_TRACE(c.name);
        Write(c.path, c.json);
        EXPECT_FALSE(c.load(c.path));
        bool all = true;
        // Each fragment is looked for on its own, together with the phrase that marks a refusal.
        for (const std::string& f : c.said) all = all && Said({f, "does not fit its record"});
        // Shows the last log line on failure; back() must not be called on an empty list.
        EXPECT_TRUE(all) << (logLines().empty() ? "" : logLines().back());
    }
}

// The counterpart of the refusals: the limits must still let the real data through.
TEST_F(AssetChecks, TheShippedAssetsPassEveryCheck) {
    // SetUp moved the root away, so it goes back before the first load.
    Resources::SetRoot(shipped_);
    EXPECT_NE(Resources::Load<LevelData>("Level Data"), nullptr);
    for (const char* t : {"Tables/Hero", "Tables/Enemy", "Tables/Boss", "Tables/EnemyBomb", "Tables/EnemyMage",
                          "Tables/EnemyShield"})
        EXPECT_NE(Resources::Load<UpgradeTable>(t), nullptr) << t;
    EXPECT_NE(Resources::Load<CameraSettings>("Settings/IslandCamera"), nullptr);
    EXPECT_NE(Resources::Load<Nimbrel::Scripts::Application::Data::OutfitCollection>("Collection/OutfitCollection"), nullptr);
    EXPECT_NE(Resources::Load<Nimbrel::Scripts::Application::Data::MaterialsData>("Collection/MaterialsData"), nullptr);
    // A record that loads while a refusal is logged beside it fails here too.
    EXPECT_FALSE(Logged("does not fit its record"));
}
