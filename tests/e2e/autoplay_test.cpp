// The bot plays the real game headless: the first level won through the stick, ten levels in a
// row with every panel path, the same seed replaying the same run, and bad data survived.
#include "engine/platform/Prefs.h"
#include "tests/e2e/GameDirTest.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct GameRun {
    // Stays -1 unless the process exits by itself, so a run killed by a signal cannot pass for
    // exit code 0.
    int exitCode = -1;
    std::vector<nlohmann::json> levels;
    nlohmann::json summary;
    std::string output;
};

/// Runs the game headless with prefs in `dir`; stdout's JSON lines are parsed, stderr kept.
GameRun Autoplay(const std::string& dir, const std::string& args, const std::string& env = "") {
    const std::string out = dir + "/out.jsonl";
    const std::string err = dir + "/err.txt";
    std::string cmd = env + (env.empty() ? "" : " ") + NIMBREL_BINARY;
    // The saved state lives in dir: calling again with the same folder continues that player, and
    // a new folder starts a new one. The output files are overwritten by each run.
    cmd += " --headless --prefs " + dir + "/prefs.db " + args + " > " + out + " 2> " + err;
    GameRun r;
    const int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        r.output += line + "\n";
        // Parsing without exceptions turns a line that is not JSON into a discarded value, which
        // is skipped here but stays in output for failure messages.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        // The summary is tested first, so it is never counted as a level. Other JSON lines need
        // both level and result to be kept.
        if (j.contains("summary")) r.summary = j;
        else if (j.contains("level") && j.contains("result")) r.levels.push_back(j);
    }
    std::ifstream e(err);
    // Appended after stdout, so a test can search one string for log messages, and a failure
    // prints both streams.
    r.output.append(std::istreambuf_iterator<char>(e), {});
    return r;
}

using AutoplayTest = GameDirTest;

TEST_F(AutoplayTest, ANewPlayerWinsTheFirstLevelWithTheStick) {
    const GameRun r = Autoplay(dir_, "--autoplay 1 --seed 1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Fatal, since the lines below index the first level and an empty vector has none.
    ASSERT_EQ(r.levels.size(), 1u) << r.output;
    const auto& l = r.levels[0];
    EXPECT_EQ(l["level"], 1);
    EXPECT_EQ(l["result"], "win");
    EXPECT_EQ(l["kills"], 1);
    EXPECT_GT(l["coins"].get<int>(), 0) << "the win panel pays";
    EXPECT_GT(l["frames"].get<int>(), 60);
    EXPECT_EQ(r.summary["ok"], true);
}

TEST_F(AutoplayTest, TenLevelsInARowTakeEveryPanelPathAndReplayExactly) {
    const GameRun a = Autoplay(dir_ + "", "--autoplay 10 --seed 7");
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(a.levels.size(), 10u) << a.output;
    // Zero means no level has been seen yet, so the first line is not compared with anything.
    // After level 3 the next line may say 3 or 4, but not 5 or 2.
    int shown = 0;
    for (const auto& l : a.levels) {
        const int level = l["level"].get<int>();
        // A loss retried shows the same level again; anything else moves on by one.
        if (shown > 0) {
            EXPECT_TRUE(level == shown || level == shown + 1) << l.dump();
        }
        shown = level;
        EXPECT_TRUE(l["result"] == "win" || l["result"] == "lose") << l.dump();
        EXPECT_LT(l["seconds"].get<double>(), 600.0);
    }
    // Ten matches with some losses still have to reach level 4, so a bot stuck retrying one level
    // fails here.
    EXPECT_GE(a.levels.back()["level"].get<int>(), 4) << "the bot keeps winning early levels";
    // It spends like a player: stats bought, the wallet accounting for every coin, an outfit
    // claimed once the bar has filled (four wins).
    const auto& stats = a.levels.back()["stats"];
    ASSERT_EQ(stats.size(), 5u);
    int bought = 0;
    for (const auto& s : stats) bought += s.get<int>();
    // Five stats at level 1 add up to 5, which is not enough; at least one has to be higher.
    EXPECT_GT(bought, 5);
    // The four places where coins go are added up, so spending booked nowhere would upset the
    // balance below.
    const int spent = a.summary["spent"]["stats"].get<int>() + a.summary["spent"]["lab"].get<int>() +
                      a.summary["spent"]["island"].get<int>() + a.summary["spent"]["other"].get<int>();
    EXPECT_GT(spent, 0);
    // With 900 earned and 750 spent, the wallet must hold 200 + 900 - 750 = 350.
    EXPECT_EQ(a.summary["coins"].get<int>(), 200 + a.summary["earned"].get<int>() - spent)
        << "a fresh wallet, plus what came in, minus what went out";
    EXPECT_NE(a.levels.back()["outfit"].get<std::string>(), "Default") << "an offered outfit is claimed and worn";
    // The same seed from the same fresh start replays the same run, frame for frame.
    const std::string again = dir_ + "/again";
    std::filesystem::create_directories(again);
    const GameRun b = Autoplay(again, "--autoplay 10 --seed 7");
    ASSERT_EQ(b.levels.size(), a.levels.size());
    // Compares whole lines as text, so any differing field fails, frame counts included. The size
    // check above keeps the index within both lists.
    for (size_t i = 0; i < a.levels.size(); ++i) EXPECT_EQ(a.levels[i].dump(), b.levels[i].dump()) << i;
    EXPECT_EQ(a.summary.dump(), b.summary.dump());
}

TEST_F(AutoplayTest, LevelCoinsAndOutfitProgressSurviveARestart) {
    const GameRun first = Autoplay(dir_, "--autoplay 2 --seed 4");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // Reads the database after the game process has ended, and closes it again before the next run
    // opens the same file.
    ASSERT_TRUE(engine::Prefs::Open(dir_ + "/prefs.db"));
    const int level = engine::Prefs::GetInt("current_level_display");
    const int coins = engine::Prefs::GetInt("total_coin");
    // The default of -1 lies below any real progress, so a missing key stays distinct from a bar
    // at 0.
    const float outfit = engine::Prefs::GetFloat("currentOutfitProgress", -1.0f);
    engine::Prefs::Close();
    EXPECT_EQ(coins, first.summary["coins"].get<int>());
    const GameRun second = Autoplay(dir_, "--autoplay 1 --seed 5");
    ASSERT_EQ(second.levels.size(), 1u) << second.output;
    // The stored number is one behind the level played next: with 2 stored after two wins, the
    // second run reports level 3.
    EXPECT_EQ(second.levels[0]["level"].get<int>(), level + 1) << "the game goes on where it stopped";
    // From 300 coins, spending 120 in the menu and earning 80 in the match must leave 260. The
    // different seed does not matter, as the figures come from the run itself.
    EXPECT_EQ(second.summary["coins"].get<int>(),
              coins - second.levels[0]["spent"].get<int>() + second.levels[0]["coins"].get<int>())
        << "the menu's spending before the match, then the level's pay";
    ASSERT_TRUE(engine::Prefs::Open(dir_ + "/prefs.db"));
    EXPECT_GT(engine::Prefs::GetFloat("currentOutfitProgress", -1.0f), outfit);
    engine::Prefs::Close();
}

TEST_F(AutoplayTest, DamagedSavedValuesAreLoggedAndTheLevelIsStillPlayable) {
    // One kind of damage: write puts the bad value into an open database, and logged is the text
    // the game's output must contain.
    struct Case {
        const char* name;
        std::function<void()> write;
        const char* logged; // empty: put right without a word
    } cases[] = {
        {"character record that is not JSON", [] { engine::Prefs::SetString("character_data", "{not json"); },
         "character_data"},
        {"stat level past the hero table",
         [] { engine::Prefs::SetString("character_data", R"({"health":0,"attack":99,"speed":0,"charge":0,"bounce":-4})"); },
         "saved attack level 99"},
        {"negative level", [] { engine::Prefs::SetInt("current_level", -2); }, "\"current_level\" holds -2, outside 0"},
        {"negative floor", [] { engine::Prefs::SetInt("current_bg", -3); }, "\"current_bg\" holds -3"},
        {"shown level at the integer limit", [] { engine::Prefs::SetInt("current_level_display", INT32_MAX); },
         "\"current_level_display\" holds 2147483647"},
        {"wallet at the integer limit", [] { engine::Prefs::SetInt("total_coin", INT32_MAX); }, "\"total_coin\" holds"},
        {"stat level beyond 32 bits", [] { engine::Prefs::SetString("character_data", R"({"health":1e30})"); },
         "character_data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop variable refers into the array, so the pointer difference is the case's index.
        // A folder per case keeps one bad value from reaching the next run.
        const std::string dir = dir_ + "/" + std::to_string(&c - cases);
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(engine::Prefs::Open(dir + "/prefs.db"));
        c.write();
        // Closed before the game starts, so the child process finds the damaged value in the file
        // and this process holds no handle on it.
        engine::Prefs::Close();
        const GameRun r = Autoplay(dir, "--autoplay 1 --seed 2");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        // An empty text skips the log check only; the exit code and the win are still required.
        if (*c.logged) {
            EXPECT_NE(r.output.find(c.logged), std::string::npos) << r.output;
        }
        ASSERT_EQ(r.levels.size(), 1u) << r.output;
        // Playable means more than not crashing: the bot must finish one match on the damaged save
        // and win it.
        EXPECT_EQ(r.levels[0]["result"], "win") << r.output;
    }
}

TEST_F(AutoplayTest, ALevelTableWithAWrongFieldTypeIsLoggedWithoutACrash) {
    const char* shipped = std::getenv("NIMBREL_ASSETS");
    ASSERT_NE(shipped, nullptr) << "NIMBREL_ASSETS names the asset folder (ctest sets it)";
    const std::string assets = dir_ + "/assets";
    // Works on a full copy, so the shipped assets stay untouched and other tests still read good
    // data.
    std::filesystem::copy(shipped, assets, std::filesystem::copy_options::recursive);
    const std::string table = assets + "/Level Data.json";
    nlohmann::json j;
    {
        // The inner block closes the reader before the same path is opened for writing.
        std::ifstream in(table);
        in >> j;
    }
    // The file stays valid JSON and only the type is wrong, so the fault shows when the field is
    // read and not when the file is parsed.
    j["data"][0]["Enemy1"] = "three";
    // The temporary stream is closed at the end of the statement, so the whole table is on disk
    // before the game starts.
    std::ofstream(table) << j.dump(1);
    // The variable is set for this one command only, and the quotes keep a path with spaces in one
    // piece. Without --autoplay the run simply ends after 600 frames.
    const GameRun r = Autoplay(dir_, "--frames 600 --seed 3", "NIMBREL_ASSETS='" + assets + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Level Data"), std::string::npos) << r.output;
    // The log must name the field as well as the table, so someone editing the data can find the
    // bad cell.
    EXPECT_NE(r.output.find("Enemy1"), std::string::npos) << r.output;
}

} // namespace
