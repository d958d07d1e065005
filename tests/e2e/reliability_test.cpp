// The real game binary against killed processes and bad saved data.
#include "engine/platform/Prefs.h"
#include "tests/e2e/GameDirTest.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {
// Drives the real game binary as a child process and judges it by its exit code, its output and
// the store it leaves behind. Runs that end by themselves go through RunGame, which adds the usual
// flags and hands over to RunRaw; runs that must be signalled are started with fork and execl, so
// that the test holds the game's own pid. Those tests poll the child's redirected output for a
// sign of progress, send the signal, reap the child and then open the same store through Prefs. A
// store is opened here after the child using it has ended.
struct GameRun {
    int exitCode = -1;
    std::string output;
};

/// Runs `prefix` NIMBREL_BINARY `args` through the shell, output captured to a file in `dir`.
GameRun RunRaw(const std::string& dir, const std::string& args, const std::string& prefix = "") {
    // Runs in the same folder share this file, so a later run overwrites it; the result holds its
    // own copy of the text.
    std::string log = dir + "/out.txt";
    // The prefix stands directly before the binary's path and must bring its own trailing space.
    // The order of the redirections matters: stdout goes to the file first, then stderr joins it
    // there.
    std::string cmd = prefix + NIMBREL_BINARY + " " + args + " > " + log + " 2>&1";
    GameRun r;
    int status = std::system(cmd.c_str());
    // -1 stands for a shell that did not exit normally or could not be started, so it cannot be
    // taken for an exit code of the game.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    r.output.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

/// Runs the game with `args` (headless, prefs in `dir`), output captured to a file.
GameRun RunGame(const std::string& dir, const std::string& args) {
    // The caller's arguments come last, after the fixed flags; a test that needs another mode or
    // store calls RunRaw instead.
    return RunRaw(dir, "--headless --prefs " + dir + "/prefs.db " + args);
}

using ReliabilityTest = GameDirTest;
} // namespace

TEST_F(ReliabilityTest, KilledRunKeepsEveryValueWrittenBeforeTheKill) {
    std::string db = dir_ + "/prefs.db";
    // fork and execl rather than the shell: SIGKILL has to hit the game itself, not a shell in
    // front of it.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::string out = dir_ + "/killed.txt";
        // The redirected stream survives execl, so the game's log lands in the file that the
        // parent polls.
        freopen(out.c_str(), "w", stderr);
        execl(NIMBREL_BINARY, NIMBREL_BINARY, "--headless", "--prefs", db.c_str(), nullptr);
        // Reached only if execl fails. _exit ends the child at once, so it neither runs on into
        // the parent's half of the test nor runs its exit handlers.
        _exit(127);
    }
    // The launch counter is written as the advertising front wakes in the start-up scene.
    bool started = false;
    // Gives up after 200 sleeps of 25 ms, about five seconds; the file is read from its start each
    // time, so a line caught half written is found whole on a later pass.
    for (int i = 0; i < 200 && !started; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::ifstream in(dir_ + "/killed.txt");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        started = text.find("scene \"Startup\" loaded") != std::string::npos;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // SIGKILL cannot be handled, so no shutdown code gets to save anything: what the store holds
    // afterwards was written before.
    kill(pid, SIGKILL);
    int status = 0;
    // Reaping comes before the assertions, so a failed start leaves no child behind, and the store
    // is not opened while the game still has it.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(started);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(Prefs::Open(db));
    EXPECT_EQ(Prefs::GetInt("Count_Of_Play_Time", 0), 1);
    // Closed before the next launch, so the game and the test do not hold the store at the same
    // time.
    Prefs::Close();
    GameRun again = RunGame(dir_, "--frames 10");
    EXPECT_EQ(again.exitCode, 0) << again.output;
    ASSERT_TRUE(Prefs::Open(db));
    EXPECT_EQ(Prefs::GetInt("Count_Of_Play_Time", 0), 2) << "the next launch counts on from the killed one";
}

TEST_F(ReliabilityTest, KilledInTheMiddleOfALevelKeepsTheLevelsPlayedBeforeIt) {
    // The bot's result lines go to stdout and the log to stderr; separate files keep the lines to
    // parse free of log text.
    const std::string db = dir_ + "/prefs.db", out = dir_ + "/levels.jsonl";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        freopen(out.c_str(), "w", stdout);
        freopen((dir_ + "/err.txt").c_str(), "w", stderr);
        execl(NIMBREL_BINARY, NIMBREL_BINARY, "--headless", "--autoplay", "200", "--seed", "9", "--prefs", db.c_str(),
              nullptr);
        _exit(127);
    }
    // Two levels reported: the third is being played (a headless level lasts a few milliseconds).
    std::vector<std::string> lines;
    // At least ten seconds of sleep (20000 times 0.5 ms) before giving up. The 200 levels asked
    // for leave the run plenty to do after the second result.
    for (int i = 0; i < 20000 && lines.size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        std::ifstream in(out);
        // The whole file is read again on each pass, so without this the earlier results would be
        // counted twice.
        lines.clear();
        for (std::string l; std::getline(in, l);)
            if (l.find("\"result\"") != std::string::npos) lines.push_back(l);
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_GE(lines.size(), 2u);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run finished before the kill";
    int coins = 200; // a fresh install's wallet
    for (const std::string& l : lines) {
        // The searched key is eight characters long, so at + 8 is where the number starts; stoi
        // stops at the first character after the digits. Rewards of 30 and 45 would bring the
        // expected sum to 200 + 75 = 275.
        const auto at = l.find("\"coins\":");
        coins += std::stoi(l.substr(at + 8));
    }
    ASSERT_TRUE(Prefs::Open(db));
    // The bot spends in the menus on stat levels: what the saved levels cost counts as kept.
    const char* assets = std::getenv("NIMBREL_ASSETS");
    ASSERT_NE(assets, nullptr) << "NIMBREL_ASSETS names the asset folder (ctest sets it)";
    const auto rows = nlohmann::json::parse(std::ifstream(std::string(assets) + "/Tables/Hero.json"))["data"];
    // With no saved hero data the default is an empty object, each stat then counts as level 0 and
    // nothing is added below.
    const auto levels = nlohmann::json::parse(Prefs::GetString("character_data", "{}"));
    int bought = 0;
    // Pairs each saved stat with its price column; bounce is priced by PriceStrength. A stat at
    // level 2 adds the prices in rows 1 and 2, and row 0 is not charged.
    for (const auto& [stat, price] : {std::pair{"health", "PriceHealth"}, {"attack", "PriceAttack"}, {"speed", "PriceSpeed"},
                                      {"charge", "PriceCharge"}, {"bounce", "PriceStrength"}})
        for (int i = 1; i <= levels.value(stat, 0); ++i) bought += rows[static_cast<size_t>(i)][price].get<int>();
    // At least, not equal: more levels may have been finished between the last read of the file
    // and the kill. With 275 expected, a wallet of 250 and 60 spent make 310 and pass.
    EXPECT_GE(Prefs::GetInt("total_coin") + bought, coins) << "every reward paid before the kill is kept";
    EXPECT_GE(Prefs::GetInt("current_level_display"), 1);
    // Taken before the next run moves it on. A saved 2 means that run must report level 3; the
    // comma in the searched text keeps 3 from matching 30.
    const int level = Prefs::GetInt("current_level_display");
    Prefs::Close();
    GameRun again = RunGame(dir_, "--autoplay 1 --seed 9");
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("\"level\":" + std::to_string(level + 1) + ","), std::string::npos)
        << "the next run goes on from the saved level\n" << again.output;
}

TEST_F(ReliabilityTest, GarbageSavedStateStartsWithALoggedErrorAndNoCrash) {
    {
        // The inner block closes the stream, so all bytes are on disk before the game starts.
        std::ofstream out(dir_ + "/prefs.db", std::ios::binary);
        // A fixed formula gives the same bytes on each run, starting with 0x5A and 0xD9.
        for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 131) ^ 0x5A));
    }
    GameRun r = RunGame(dir_, "--frames 30");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("cannot be read"), std::string::npos) << r.output;
    ASSERT_TRUE(Prefs::Open(dir_ + "/prefs.db"));
    // The count is 1 because the new store has seen just this launch.
    EXPECT_EQ(Prefs::GetInt("Count_Of_Play_Time", 0), 1) << "a fresh store took over";
}

TEST_F(ReliabilityTest, BadCommandLinesExitTwoWithAMessage) {
    // The file run.jsonl is not created here, so the clash between options has to be reported
    // without reading a recording.
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {{"--bogus", "--bogus"},
                 {"--frames -3", "--frames"},
                 {"--size 10x", "--size"},
                 {"--log-level loud", "--log-level"},
                 {"--scene Nowhere", "no scene named"},
                 {"--replay run.jsonl --seed 3", "--seed cannot be changed"},
                 {"--replay run.jsonl --record again.jsonl", "--record cannot be changed"},
                 {"--record /nonexistent-folder/run.jsonl --frames 5", "cannot write"}};
    for (const Case& c : cases) {
        GameRun r = RunGame(dir_, c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST_F(ReliabilityTest, EveryBadValueIsRefusedBeforeAnythingIsOpened) {
    const std::string db = dir_ + "/prefs.db";
    const std::string folder = dir_ + "/folder.db";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/keep.txt") << "mine";
    // The arguments are a std::string because some cases are built from the scratch folder. They
    // pass through the shell, which turns the quoted pair in the seed case into an empty argument.
    struct Case {
        std::string args;
        const char* says;
    } cases[] = {
        {"--seed 99999999999999999999999", "--seed: \"99999999999999999999999\" is not a whole number"},
        {"--seed -1", "--seed: \"-1\" is not a whole number"},
        {"--seed ''", "--seed: \"\" is not a whole number"},
        {"--seed 12abc", "--seed"},
        {"--frames 1e309", "--frames: \"1e309\" is not a whole number from 0 to 2147483647"},
        {"--frames 99999999999", "--frames"},
        {"--autoplay 0", "--autoplay: \"0\" is not a whole number from 1 to 100000"},
        {"--size 99999999999x10", "--size"},
        {"--scene Nowhere", "no scene named \"Nowhere\""},
        {"--prefs " + folder, "is a folder"},
        {"--prefs /dev/null", "is not a regular file"},
        {"--prefs " + dir_ + "/missing/", "names a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Cases that start with --prefs bring their own path; the others are pointed at db, which
        // must still not exist after the refusal.
        const bool ownPrefs = c.args.rfind("--prefs", 0) == 0;
        GameRun r = RunRaw(dir_, "--headless " + (ownPrefs ? "" : "--prefs " + db + " ") + c.args);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        std::istringstream lines(r.output);
        for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 160u) << "short lines\n" << line;
        // The folder is shared by the cases, so a store created by one of them would also fail
        // those after it.
        EXPECT_FALSE(std::filesystem::exists(db)) << "no store was opened or created";
    }
    // RunRaw, because RunGame would add --headless. The folder nope does not exist, and that must
    // be noticed before the store is created.
    GameRun shot = RunRaw(dir_, "--offscreen --prefs " + db + " --frames 1 --screenshot " + dir_ + "/nope/shot.png");
    EXPECT_EQ(shot.exitCode, 2) << shot.output;
    EXPECT_NE(shot.output.find("--screenshot: the folder"), std::string::npos) << shot.output;
    EXPECT_FALSE(std::filesystem::exists(db));
    std::ifstream kept(folder + "/keep.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine") << "the folder and its files stay";
}

TEST_F(ReliabilityTest, AStopSignalFinishesTheFramePrintsTheSummaryAndSaves) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        // Each signal gets a folder named after its number, so no saved level or output line
        // carries over from the pass before.
        const std::string dir = dir_ + "/" + std::to_string(sig);
        std::filesystem::create_directories(dir);
        const std::string db = dir + "/prefs.db", out = dir + "/levels.jsonl";
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            freopen(out.c_str(), "w", stdout);
            freopen((dir + "/err.txt").c_str(), "w", stderr);
            execl(NIMBREL_BINARY, NIMBREL_BINARY, "--headless", "--autoplay", "500", "--seed", "5", "--prefs",
                  db.c_str(), nullptr);
            _exit(127);
        }
        bool played = false;
        // Waits for a first result, so the signal arrives during play and there is progress to
        // save.
        for (int i = 0; i < 20000 && !played; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            std::ifstream in(out);
            std::string text((std::istreambuf_iterator<char>(in)), {});
            played = text.find("\"result\"") != std::string::npos;
        }
        ASSERT_TRUE(played);
        kill(pid, sig);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "the run ends by itself, not in the default handler";
        // The shell's convention for signals, here returned by the game itself: 143 for SIGTERM,
        // 130 for SIGINT, 129 for SIGHUP.
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
        // Read again after the exit, since levels finished after the last poll and the closing
        // summary are in the file only now.
        std::ifstream in(out);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // Each win advances the saved level; a loss may be retried on the same one.
        int levels = 0;
        for (size_t at = text.find("\"result\":\"win\""); at != std::string::npos;
             at = text.find("\"result\":\"win\"", at + 1))
            ++levels;
        const std::string name = sig == SIGTERM ? "SIGTERM" : sig == SIGINT ? "SIGINT" : "SIGHUP";
        EXPECT_NE(text.find("\"interrupted\":\"" + name + "\",\"ok\":true}"), std::string::npos) << text;
        // SQLite removes this side file when the last connection closes cleanly. The check must
        // come before Prefs::Open, which could create it again.
        EXPECT_FALSE(std::filesystem::exists(db + "-wal")) << "the store was closed and checkpointed";
        ASSERT_TRUE(Prefs::Open(db));
        EXPECT_GE(Prefs::GetInt("current_level_display"), levels) << "every level won is saved";
        Prefs::Close();
    }
}

TEST_F(ReliabilityTest, ClosingAWindowedRunHidesItAndKeepsTheProgressCommittedBeforeTheClose) {
    // A window closed mid-game: the levels won before it are saved, the store is checkpointed, and
    // the log tells how long the shutdown behind the hidden window took.
    const std::string db = dir_ + "/prefs.db", out = dir_ + "/levels.jsonl", err = dir_ + "/err.txt";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        freopen(out.c_str(), "w", stdout);
        freopen(err.c_str(), "w", stderr);
        execl(NIMBREL_BINARY, NIMBREL_BINARY, "--offscreen", "--size", "270x480", "--autoplay", "500", "--seed", "5",
              "--log-level", "info", "--prefs", db.c_str(), nullptr);
        _exit(127);
    }
    int wins = 0;
    // Up to 120 seconds of sleep, against ten in the headless tests, because the frames are
    // rendered here.
    for (int i = 0; i < 240000 && wins < 1; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        std::ifstream in(out);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // Starts from zero on each pass because the whole file is counted again.
        wins = 0;
        for (size_t at = text.find("\"result\":\"win\""); at != std::string::npos; at = text.find("\"result\":\"win\"", at + 1))
            ++wins;
    }
    ASSERT_GE(wins, 1) << "a level won in the window";
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_FALSE(std::filesystem::exists(db + "-wal")) << "the store was closed and checkpointed";
    ASSERT_TRUE(Prefs::Open(db));
    // The wins were counted before the signal; a level won after that can only raise the saved
    // number.
    EXPECT_GE(Prefs::GetInt("current_level_display"), wins) << "every level won before the close is saved";
    Prefs::Close();
    std::ifstream log(err);
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("nimbrel shut down in"), std::string::npos) << text;
}

// The shell prefix ignores XFSZ, and an ignored signal stays ignored across exec, so a write
// beyond the limit returns an error instead of killing the game. Bash counts the limit in
// 1024-byte blocks, so 96 means 96 KiB for each file, the captured output included. In the inner
// script $0 is the game's path and $@ its arguments.
TEST_F(ReliabilityTest, ADiskThatFillsUpEndsTheBotsRunWithAnError) {
    // A file-size limit plays a full disk: the store's writes fail once the log of writes reaches it.
    const GameRun r = RunRaw(dir_, "--headless --autoplay 30 --seed 2 --prefs " + dir_ + "/prefs.db",
                             "bash -c 'trap \"\" XFSZ; ulimit -f 96; exec \"$0\" \"$@\"' ");
    // Code 1 is a run that started and failed, unlike the 2 for a refused command line.
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("progress is not being saved: saving to the disk failed"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("progress is kept in memory and retried"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("\"ok\":true"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(".corrupt-"), std::string::npos) << "a full disk is no reason to move the save aside";
}
