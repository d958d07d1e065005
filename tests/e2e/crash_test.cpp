// A run that dies: each fatal signal and each kind of uncaught exception leaves a crash report
// beside the log, ends the process with a failure, keeps the saved state, and closes the replay
// being recorded so it still reads.
#include "engine/platform/Prefs.h"
#include "tests/e2e/GameDirTest.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace engine;

namespace {
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class CrashTest : public GameDirTest {
protected:
    /// Starts a recorded bot run; `fault` (NIMBREL_CRASH_AT) may make it fail by itself.
    pid_t Start(const std::string& fault) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (!fault.empty()) setenv("NIMBREL_CRASH_AT", fault.c_str(), 1);
            freopen((dir_ + "/out.txt").c_str(), "w", stdout);
            freopen((dir_ + "/err.txt").c_str(), "w", stderr);
            execl(NIMBREL_BINARY, NIMBREL_BINARY, "--headless", "--autoplay", "100", "--seed", "4", "--prefs",
                  (dir_ + "/prefs.db").c_str(), "--record", (dir_ + "/run.jsonl").c_str(), nullptr);
            _exit(127);
        }
        return pid;
    }
    /// Waits for the first level's line (so the run is well into play).
    bool AwaitALevel() {
        for (int i = 0; i < 4000; ++i) {
            if (Slurp(dir_ + "/out.txt").find("\"result\"") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
};
} // namespace

TEST_F(CrashTest, EachWayOfDyingLeavesAReportAndTheSavedState) {
    struct Case {
        const char* what;
        int signal;        ///< sent from outside once a level is played; 0: the fault does it
        const char* fault; ///< NIMBREL_CRASH_AT
        const char* cause; ///< in the report
        bool dies;         ///< killed by a signal (else it shuts down and exits 1)
    } cases[] = {
        {"SIGSEGV", SIGSEGV, "", "SIGSEGV", true},
        {"SIGABRT", SIGABRT, "", "SIGABRT", true},
        {"SIGFPE", SIGFPE, "", "SIGFPE", true},
        {"SIGILL", SIGILL, "", "SIGILL", true},
        {"SIGBUS", SIGBUS, "", "SIGBUS", true},
        {"a real invalid write", 0, "600:segv", "SIGSEGV", true},
        {"an exception no one catches (in a thread)", 0, "600:thread-throw", "uncaught exception: crash test in a thread", true},
        {"an exception out of the frame loop", 0, "600:throw", "uncaught exception: crash test", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_ + "/out.txt");
        std::filesystem::remove(dir_ + "/nimbrel/crash-report.txt");
        const pid_t pid = Start(c.fault);
        ASSERT_GT(pid, 0);
        if (c.signal) {
            ASSERT_TRUE(AwaitALevel());
            kill(pid, c.signal);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        const std::string err = Slurp(dir_ + "/err.txt");
        if (c.dies) {
            ASSERT_TRUE(WIFSIGNALED(status)) << err;
            EXPECT_EQ(WTERMSIG(status), c.signal ? c.signal : (std::string(c.cause) == "SIGSEGV" ? SIGSEGV : SIGABRT));
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 1) << err;
        }

        const std::string report = Slurp(dir_ + "/nimbrel/crash-report.txt");
        EXPECT_TRUE(std::filesystem::exists(dir_ + "/nimbrel/nimbrel.log")) << "the report lies beside the log";
        EXPECT_NE(report.find("version: " NIMBREL_VERSION " (commit "), std::string::npos) << report;
        EXPECT_NE(report.find("seed: 4\n"), std::string::npos) << report;
        EXPECT_NE(report.find("scene: Gameplay\nlevel: "), std::string::npos) << report;
        EXPECT_NE(report.find(std::string("cause: ") + c.cause), std::string::npos) << report;
        EXPECT_NE(report.find("replay: " + dir_ + "/run.jsonl"), std::string::npos) << report;
        EXPECT_NE(report.find("autoplay: "), std::string::npos) << "the last log lines\n" << report;
        EXPECT_NE(err.find("crash report written to"), std::string::npos) << err;

        // The recording still reads: a dead run's ends with its crash line.
        const std::string replay = Slurp(dir_ + "/run.jsonl");
        EXPECT_NE(replay.find(c.dies ? ",\"crash\":true}\n" : ",\"prefs\":\""), std::string::npos)
            << replay.substr(replay.size() > 200 ? replay.size() - 200 : 0);

        ASSERT_TRUE(Prefs::Open(dir_ + "/prefs.db"));
        EXPECT_TRUE(Prefs::isPersistent());
        EXPECT_GE(Prefs::GetInt("Count_Of_Play_Time", 0), 1);
        // What the run earned is kept: in the wallet, or spent on stat levels in the menu.
        EXPECT_TRUE(Prefs::GetInt("total_coin", 0) > 0 || Prefs::HasKey("character_data"));
        Prefs::Close();
    }
}

TEST_F(CrashTest, ARecordingThatCrashedReplaysUpToTheCrash) {
    const pid_t pid = Start("300:segv");
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::string cmd = std::string("XDG_DATA_HOME='") + dir_ + "' " + NIMBREL_BINARY + " --headless --replay " + dir_ +
                      "/run.jsonl 2> " + dir_ + "/replay.txt > /dev/null";
    const int replayed = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(replayed));
    EXPECT_EQ(WEXITSTATUS(replayed), 3) << "without the fault the crash does not come back";
    EXPECT_NE(Slurp(dir_ + "/replay.txt").find("the recorded run crashed at frame 300; this one did not"), std::string::npos)
        << Slurp(dir_ + "/replay.txt");
}
