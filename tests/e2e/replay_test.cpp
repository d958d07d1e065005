// Recorded runs played back by the real binary: a ten-level bot run ends in the same saved state
// and prints the same lines; damaged, foreign or other-version files are refused before anything
// plays; a recording that no longer matches the build stops at the first difference.
#include "engine/platform/Prefs.h"
#include "tests/e2e/GameDirTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <vector>

using namespace engine;

namespace {
// Records bot runs of the real binary to a file, plays the file back in a second process and
// compares the two. Equality is judged on the whole of stdout and on the saved stores, read into
// maps by SavedState. The refusal tests take a good recording apart with Lines, change one detail
// and write it back with Unlines. The exit code tells the outcomes apart: 0 for a replay that
// matched, 2 for a file refused before play, 3 for one that was played and then differed.
struct GameRun {
    int exitCode = -1;
    std::string out; ///< stdout: the bot's lines
    // Log and refusal messages, kept apart because out is compared as a whole between two runs.
    std::string err;
};

// Binary mode keeps the bytes as they are; a file that cannot be opened gives an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Splits without the newlines: "a\nb\n" gives a and b, with no empty line at the end, and a last
// line without a newline is kept too.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Ends each line with a newline, the last one included, so it undoes Lines for text that ends in
// one.
std::string Unlines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text.append(l).append("\n");
    return text;
}

/// Every key of a saved-state file with its type and value as text.
std::map<std::string, std::string> SavedState(const std::string& db) {
    std::map<std::string, std::string> out;
    // A store that cannot be opened gives an empty map, so a caller comparing two maps should also
    // know that one of them has entries.
    if (!Prefs::Open(db)) return out;
    Prefs::ForEach([&](const std::string& key, Prefs::Type type) {
        switch (type) {
        // The type is part of the text, so an integer 1 and a string "1" count as different.
        case Prefs::Type::Int: out[key] = "int " + std::to_string(Prefs::GetInt(key)); break;
        case Prefs::Type::Float: out[key] = "float " + std::to_string(Prefs::GetFloat(key)); break;
        case Prefs::Type::String: out[key] = "string " + Prefs::GetString(key); break;
        }
    });
    Prefs::Close();
    return out;
}

class ReplayTest : public GameDirTest {
protected:
    // Each call overwrites out.txt and err.txt; the returned struct holds copies, so an earlier
    // result stays usable. Without --prefs in the arguments the game chooses the store itself.
    GameRun Game(const std::string& args) {
        GameRun r;
        std::string cmd = NIMBREL_BINARY;
        cmd.append(" --headless ").append(args).append(" > ").append(dir_).append("/out.txt 2> ").append(dir_).append("/err.txt");
        const int status = std::system(cmd.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Slurp(dir_ + "/out.txt");
        r.err = Slurp(dir_ + "/err.txt");
        return r;
    }
    /// A recorded bot run of `levels` levels; its lines in `recorded`.
    std::string Record(int levels, int seed, GameRun& recorded) {
        // The names are fixed, so a second recording in one test replaces the first. A recorded.db
        // that is already there is played on, which lets a test prepare the starting state.
        const std::string file = dir_ + "/run.jsonl";
        recorded = Game("--autoplay " + std::to_string(levels) + " --seed " + std::to_string(seed) + " --prefs " + dir_ +
                        "/recorded.db --record " + file);
        return file;
    }
};
} // namespace

TEST_F(ReplayTest, ReplayOfATenLevelBotRunEndsInTheSameSavedState) {
    // The recorded run starts from a saved state of its own (a later level, a fuller wallet).
    ASSERT_TRUE(Prefs::Open(dir_ + "/recorded.db"));
    Prefs::SetInt("total_coin", 5000);
    Prefs::Close();
    // Three levels with another seed move the store on, so the recording does not begin at a fresh
    // install.
    ASSERT_EQ(Game("--autoplay 3 --seed 5 --prefs " + dir_ + "/recorded.db").exitCode, 0);

    GameRun recorded;
    const std::string file = Record(10, 1, recorded);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    // The replay gets a store that does not exist yet, so the state the recording started from has
    // to come out of the recording itself.
    const GameRun replayed = Game("--replay " + file + " --prefs " + dir_ + "/replayed.db");
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.out) << "the bot watching the replay reports the same levels";
    EXPECT_NE(replayed.err.find("ended as recorded"), std::string::npos) << replayed.err;

    const auto a = SavedState(dir_ + "/recorded.db");
    const auto b = SavedState(dir_ + "/replayed.db");
    // Guards the comparison below: two empty maps would be equal as well.
    EXPECT_GT(a.size(), 5u);
    EXPECT_EQ(a, b);

    // Without --prefs the replay keeps off the player's own saved state.
    ASSERT_EQ(Game("--replay " + file).exitCode, 0);
    // Both default paths lie under the scratch folder: the normal store must not appear, while
    // replay.db must hold the same end state.
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/nimbrel/prefs.db"));
    EXPECT_EQ(SavedState(dir_ + "/nimbrel/replay.db"), a);
}

TEST_F(ReplayTest, AWindowedRunReplaysHeadlessWithItsOwnFrameTimes) {
    // Offscreen is a real window to the game: frames last what rendering took, services answer by
    // counted frames since the run is recorded.
    const std::string file = dir_ + "/window.jsonl";
    GameRun recorded;
    {
        // The command is built by hand because Game puts --headless in front of its arguments.
        std::string cmd = NIMBREL_BINARY;
        cmd.append(" --offscreen --size 270x480 --autoplay 1 --seed 6 --prefs ").append(dir_).append("/recorded.db --record ");
        cmd.append(file).append(" > ").append(dir_).append("/out.txt 2> ").append(dir_).append("/err.txt");
        const int status = std::system(cmd.c_str());
        recorded.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        recorded.out = Slurp(dir_ + "/out.txt");
        recorded.err = Slurp(dir_ + "/err.txt");
    }
    // Comes before the check of the exit code, so a machine that cannot open a window skips the
    // test instead of failing it.
    if (recorded.err.find("no window could be opened") != std::string::npos) GTEST_SKIP() << "no offscreen GL here";
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    // The headless replay renders nothing that would take the same time, so the frame lengths must
    // be in the file.
    EXPECT_NE(Slurp(file).find("\"dt\":"), std::string::npos) << "a window's frames carry their length";
    const GameRun replayed = Game("--replay " + file + " --prefs " + dir_ + "/replayed.db");
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.out);
    EXPECT_EQ(SavedState(dir_ + "/recorded.db"), SavedState(dir_ + "/replayed.db"));
}

TEST_F(ReplayTest, DamagedForeignOrOtherVersionFilesAreRefusedWithExitTwo) {
    GameRun recorded;
    // Seed 2 is also what the case without a seed searches for in the header; change the two
    // together.
    const std::string file = Record(1, 2, recorded);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::vector<std::string> good = Lines(Slurp(file));
    ASSERT_GT(good.size(), 10u);
    // Returns the good recording with one piece of one line replaced. If the piece is not found
    // the test fails, since the unchanged file would be a valid recording and the case would test
    // nothing.
    const auto with = [&](size_t line, const std::string& from, const std::string& to) {
        std::vector<std::string> l = good;
        const auto at = l[line].find(from);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda
        // returns a string.
        EXPECT_NE(at, std::string::npos) << from << " in " << l[line];
        if (at != std::string::npos) l[line].replace(at, from.size(), to);
        return Unlines(l);
    };
    // Dropping the last line leaves only whole, valid lines, so the missing end is all there is to
    // notice.
    std::vector<std::string> cutShort(good.begin(), good.end() - 1);
    const std::string whole = Unlines(good);
    size_t eventLine = 0;
    while (eventLine < good.size() && good[eventLine].find("\"e\":\"button\"") == std::string::npos) ++eventLine;
    ASSERT_LT(eventLine, good.size()) << "the bot's taps are recorded";

    // The binary case passes its length of 16, since a string built from the bare literal would
    // stop at the first zero byte. The backwards case turns a frame such as 12 into -12.
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"empty", "", "is empty"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not a replay"},
        {"another program's JSON", "{\"name\": \"x\", \"frames\": 3}\n", "not a replay"},
        {"a newer format", with(0, "\"nimbrel-replay\":1", "\"nimbrel-replay\":2"), "this build reads format 1"},
        {"another version", with(0, "\"version\":\"" NIMBREL_VERSION "\"", "\"version\":\"0.0.1\""), "recorded by nimbrel 0.0.1"},
        {"a header without its seed", with(0, "\"seed\":2", "\"sead\":2"), "header is damaged"},
        {"cut short at a line", Unlines(cutShort), "cut short"},
        {"cut short inside a line", whole.substr(0, whole.size() / 2), "is damaged"},
        {"a frame going backwards", with(eventLine, "\"f\":", "\"f\":-"), "is damaged"},
        {"an event out of range", with(eventLine, "\"b\":1", "\"b\":0"), "is damaged"},
        {"an unknown event", with(eventLine, "\"e\":\"button\"", "\"e\":\"teleport\""), "is damaged"},
        {"a line after the end", whole + good[eventLine] + "\n", "is damaged"},
    };
    for (const Case& c : cases) {
        const std::string bad = dir_ + "/bad.jsonl";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the game reads it.
        std::ofstream(bad, std::ios::binary) << c.text;
        const GameRun r = Game("--replay " + bad);
        EXPECT_EQ(r.exitCode, 2) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_TRUE(r.out.empty()) << c.what << ": nothing played\n" << r.out;
        // The start-up scene must not have loaded either: the whole file is judged before the game
        // begins.
        EXPECT_EQ(r.err.find("scene \"Startup\" loaded"), std::string::npos) << c.what;
    }
    const GameRun missing = Game("--replay " + dir_ + "/none.jsonl");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("cannot be read"), std::string::npos) << missing.err;
}

TEST_F(ReplayTest, ARecordingThatNoLongerMatchesStopsAtTheFirstDifference) {
    GameRun recorded;
    const std::string file = Record(1, 3, recorded);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::vector<std::string> good = Lines(Slurp(file));
    // Look for the first state check and the first tap; an index equal to the size means none was
    // found, which the assertions below catch.
    size_t check = 0, tap = 0;
    while (check < good.size() && good[check].find("\"check\"") == std::string::npos) ++check;
    while (tap < good.size() && good[tap].find("\"e\":\"button\"") == std::string::npos) ++tap;
    ASSERT_LT(check, good.size());
    ASSERT_LT(tap, good.size());
    // The line begins with {"f": which is five characters, so the frame number runs from index 5
    // to the first comma: {"f":600, gives 600.
    const std::string checkFrame = good[check].substr(5, good[check].find(',') - 5);

    std::vector<std::string> otherState = good, otherBuild = good, lostTap = good;
    // Another digest of the same size: its last digit moved on by one.
    char& last = otherState[check][otherState[check].size() - 2];
    // A 4 becomes 5 and a 9 wraps round to 0, so the digit differs from the recorded one whatever
    // it was.
    last = static_cast<char>('0' + (last - '0' + 1) % 10);
    // The other build needs the wrong digest too: the commit alone changes what is reported, not
    // the state being compared.
    otherBuild[check] = otherState[check];
    // The searched key with its opening quote is ten characters long, so this is where the hash
    // begins; the replacement runs to the closing quote, whatever the hash's length.
    const auto commit = otherBuild[0].find("\"commit\":\"") + 10;
    otherBuild[0].replace(commit, otherBuild[0].find('"', commit) - commit, "0123456789ab");
    // The file stays well formed, so the loss shows only once the replayed state differs; the case
    // therefore names no frame.
    lostTap.erase(lostTap.begin() + static_cast<long>(tap));
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::string says;
    } cases[] = {
        {"the same build, another state", otherState, "differs at frame " + checkFrame},
        {"another build", otherBuild, "no longer matches the recording (recorded by commit 0123456789ab"},
        {"a tap missing", lostTap, "differs"},
    };
    for (const Case& c : cases) {
        const std::string bad = dir_ + "/diverged.jsonl";
        std::ofstream(bad) << Unlines(c.lines);
        const GameRun r = Game("--replay " + bad);
        // 3 rather than 2, because the file was accepted and played up to the mismatch.
        EXPECT_EQ(r.exitCode, 3) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << "\n" << r.err;
    }
}
