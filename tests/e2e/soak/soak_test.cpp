// A hundred levels played by the bot: no leak, no broken invariant, memory steady, every enemy kind met.
#include "tests/testkit/TestApp.h"

#include "engine/platform/Prefs.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

TEST(Soak, AHundredLevelsKeepMemorySteady) {
    const std::string dir = testkit::MakeTempDir();
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    const std::string out = dir + "/out.jsonl";
    const std::string err = dir + "/err.txt";
    // Under the address sanitizer freed blocks wait in a quarantine (256 MB by default) that would
    // read as growth; a small one leaves the resident size to the game.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string env = std::string("ASAN_OPTIONS='quarantine_size_mb=4") + (asan ? std::string(":") + asan : "") + "' ";
    const std::string cmd = env + NIMBREL_BINARY + " --headless --autoplay 100 --seed 11 --prefs " + dir +
                            "/prefs.db > " + out + " 2> " + err;
    const int status = std::system(cmd.c_str());
    std::ifstream in(out);
    std::vector<nlohmann::json> levels;
    nlohmann::json summary;
    std::string line, text;
    while (std::getline(in, line)) {
        text += line + "\n";
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.contains("result")) levels.push_back(j);
        if (!j.is_discarded() && j.contains("summary")) summary = j;
    }
    // Resident size at the end of each level comes in the log: "autoplay: level N resident K kB".
    std::ifstream e(err);
    std::vector<long> residentKb;
    while (std::getline(e, line)) {
        text += line + "\n";
        const size_t at = line.find("autoplay: level ");
        long level = 0, kb = 0;
        if (at != std::string::npos &&
            std::sscanf(line.c_str() + at, "autoplay: level %ld resident %ld kB", &level, &kb) == 2)
            residentKb.push_back(kb);
    }
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text; // leak reports under the sanitizer fail the exit code
    ASSERT_EQ(levels.size(), 100u) << text;
    ASSERT_EQ(residentKb.size(), 100u) << text;
    // The hundred levels cross every enemy kind, and the bot beats each one somewhere.
    for (const char* kind : {"plain", "boss", "shield", "mage", "bomb"}) {
        int met = 0, beaten = 0;
        for (const nlohmann::json& l : levels)
            if (l.contains("enemies") && l["enemies"].contains(kind)) {
                ++met;
                beaten += l["result"] == "win";
            }
        EXPECT_GT(met, 0) << kind;
        EXPECT_GT(beaten, 0) << kind;
    }
    const long at10 = residentKb[9];
    const long at100 = residentKb[99];
    EXPECT_LE(at100 - at10, 10 * 1024) << "resident KiB at level 10: " << at10 << ", at level 100: " << at100;
    // The collection only grows, and a hundred levels free and merge a good part of it.
    int owned = 0;
    for (const auto& l : levels) {
        ASSERT_TRUE(l.contains("animals") && l.contains("pet")) << l.dump();
        EXPECT_GE(l["animals"].get<int>(), owned) << "the owned count fell at " << l.dump();
        owned = l["animals"].get<int>();
    }
    EXPECT_GE(owned, 15) << text;
    // The island between fights: the bot fails the run itself on a negative balance, a build whose
    // time left rises, or an animal roaming among tombs (exit 1 above). Here: it builds, levels
    // bought never go, and hunger stays in its range.
    int bought = 0, fed = 0;
    for (const auto& l : levels) {
        ASSERT_TRUE(l.contains("buildings") && l.contains("hunger") && l.contains("tombs") && l.contains("fed")) << l.dump();
        fed += l["fed"].get<int>();
        EXPECT_GE(l["buildings"].get<int>(), bought) << l.dump();
        bought = l["buildings"].get<int>();
        EXPECT_GE(l["hunger"].get<double>(), 0.0) << l.dump();
        EXPECT_GE(l["tombs"].get<int>(), 0) << l.dump();
    }
    EXPECT_GE(bought, 6) << "a hundred levels pay for a good part of the island\n" << text;
    EXPECT_GE(fed, 10) << "the keeper walks up to the animals with their food\n" << text;
    ASSERT_TRUE(summary.contains("spent")) << text;
    EXPECT_GT(summary["spent"]["island"].get<int>(), 0) << text;
    // The animals' saved keys keep their types.
    ASSERT_TRUE(engine::Prefs::Open(dir + "/prefs.db"));
    int animalKeys = 0;
    engine::Prefs::ForEach([&](const std::string& key, engine::Prefs::Type type) {
        for (const char* prefix : {"animals_unlock_", "is_new_", "animals_missing_"})
            if (key.rfind(prefix, 0) == 0) {
                ++animalKeys;
                EXPECT_EQ(type, engine::Prefs::Type::Int) << key;
            }
        if (key == "current_pet" || key == "Count_Of_All_Animal_Merge") {
            EXPECT_EQ(type, engine::Prefs::Type::String) << key;
        }
        if (key == "Count_Of_Animal_Merge") {
            EXPECT_EQ(type, engine::Prefs::Type::Int) << key;
        }
    });
    EXPECT_GE(animalKeys, 2 * owned);
    engine::Prefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
