// Saved state: typed values, defaults, durability across a killed process, bad files.
#include "engine/platform/Prefs.h"
#include "tests/testkit/TestApp.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;

namespace {
using PrefsTest = testkit::TestApp;

// Checks the store's everyday promises by writing values, ending the session and reading them back
// from the reopened file. The session ends by Close or, in a forked child, by SIGKILL. Tests that
// fork or replace the file close the store first, because the fixture hands it over open. The
// count of files moved aside leaves out -wal and -shm companions, so one damaged database counts
// once.
int CountAside(const std::string& dir) {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
        n += e.path().filename().string().find(".corrupt-") != std::string::npos &&
             e.path().extension() != ".db-wal" && e.path().string().find("-wal") == std::string::npos &&
             e.path().string().find("-shm") == std::string::npos;
    return n;
}
} // namespace

TEST_F(PrefsTest, EachTypeRoundTripsAndKeepsItsType) {
    Prefs::SetInt("coins", 1250);
    Prefs::SetFloat("volume", 0.35f);
    Prefs::SetString("character_data", R"({"health":0})");
    Prefs::SetInt("negative", -7);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(prefsPath()));
    // Each key is read as all three types, with defaults that differ from the saved values. Only
    // the getter of the stored type may return the value: "coins" gives 1250 as an int but -1 and
    // "none" otherwise.
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    } cases[] = {
        {"coins", 1250, -1.0f, "none"},
        {"volume", -1, 0.35f, "none"},
        {"character_data", -1, -1.0f, R"({"health":0})"},
        {"negative", -7, -1.0f, "none"},
        {"missing", -1, -1.0f, "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Prefs::GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(Prefs::GetFloat(c.key, -1.0f), c.asFloat) << c.key << " (read as another type: the default)";
        EXPECT_EQ(Prefs::GetString(c.key, "none"), c.asString) << c.key;
    }
    EXPECT_TRUE(Prefs::HasKey("coins"));
    EXPECT_FALSE(Prefs::HasKey("missing"));
    EXPECT_EQ(Prefs::TypeOf("volume"), Prefs::Type::Float);
    Prefs::SetFloat("coins", 2.0f); // a key may change type
    EXPECT_EQ(Prefs::GetInt("coins", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("coins", 0), 2.0f);
}

TEST_F(PrefsTest, KeysAreDataNotSql) {
    // Pasted into SQL text, this key would end the string and drop the table. The second key,
    // written afterwards, shows that the table is still there.
    const std::string evil = "x'); DROP TABLE prefs; --";
    Prefs::SetString(evil, "ok");
    Prefs::SetInt("after", 1);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(prefsPath()));
    EXPECT_EQ(Prefs::GetString(evil), "ok");
    EXPECT_EQ(Prefs::GetInt("after"), 1);
}

TEST_F(PrefsTest, ValuesWrittenBeforeAKillSurvive) {
    Prefs::Close();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Prefs::Open(prefsPath());
        for (int i = 0; i < 200; ++i) Prefs::SetInt("k" + std::to_string(i), i);
        Prefs::SetString("last", "written");
        // SIGKILL cannot be caught, so no destructor or exit handler can write anything late. What
        // the parent finds must have been stored by the Set calls themselves.
        raise(SIGKILL); // no Close, no checkpoint
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Confirms that the child died by a signal and did not reach _exit.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(Prefs::Open(prefsPath()));
    EXPECT_EQ(Prefs::GetInt("k199", -1), 199);
    EXPECT_EQ(Prefs::GetString("last"), "written");
}

TEST_F(PrefsTest, GarbageFileIsMovedAsideAndAFreshStoreStarts) {
    Prefs::Close();
    {
        std::ofstream out(prefsPath(), std::ios::binary | std::ios::trunc);
        out << "this is not a database, just garbage bytes that go on and on............................";
        // Follows the text with 500 bytes of varied binary values, so the file is not plain text
        // either.
        for (int i = 0; i < 500; ++i) out << char(i * 37);
    }
    EXPECT_TRUE(Prefs::Open(prefsPath()));
    EXPECT_TRUE(Prefs::isPersistent());
    EXPECT_FALSE(Prefs::HasKey("anything"));
    EXPECT_TRUE(Logged("cannot be read"));
    EXPECT_EQ(CountAside(tempDir()), 1) << "the bad file is kept beside the new one";
    Prefs::SetInt("fresh", 3);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(prefsPath()));
    EXPECT_EQ(Prefs::GetInt("fresh"), 3);
}

TEST_F(PrefsTest, SecondRunningCopyDoesNotTouchTheFile) {
    Prefs::SetInt("owner", 1);
    Prefs::Close();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Prefs::Open(prefsPath());
        char c = 'r';
        (void)!write(ready[1], &c, 1);
        pause();
        _exit(0);
    }
    char c;
    // Blocks until the child has opened the store, so the parent is certain to be the second copy.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_FALSE(Prefs::Open(prefsPath()));
    EXPECT_FALSE(Prefs::isPersistent());
    EXPECT_TRUE(Logged("in use by another running copy"));
    Prefs::SetInt("owner", 99); // memory only
    kill(pid, SIGKILL);
    // The child must be gone before the reopen, or the store could still be in use.
    waitpid(pid, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    ASSERT_TRUE(Prefs::Open(prefsPath()));
    EXPECT_EQ(Prefs::GetInt("owner"), 1);
}
