// Saved state against everything that goes wrong on a real machine: open failures that are not
// corruption, paths that are not files, refused writes, index damage, aliases, foreign databases and
// rows that do not fit the game's numbers.
#include "engine/platform/Prefs.h"
#include "tests/testkit/FaultyVfs.h"
#include "tests/testkit/TestApp.h"

#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
using testkit::FaultyVfs;
namespace fs = std::filesystem;

namespace {
// Exercises the saved store under faults: broken opens, refused writes, edited files, aliases and
// odd rows. A test body starts with the store already open at prefsPath(), so it closes the store
// before it touches the file or opens it another way. Faults go in through static fields of
// FaultyVfs, which act on a store opened with FaultyVfs::kName, or through file modes, raw SQL and
// edited bytes. Then the test reopens the store and checks three things together: what the getters
// return, what problem() and the log say, and what is left on disk.
class PrefsFaults : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        FaultyVfs::Install();
    }
    void TearDown() override {
        // The faults, the range check and the storage problem are all static state, so they would
        // leak into the next test in this process. The fault goes first, so the base teardown does
        // not run against a failing disk.
        FaultyVfs::Clear();
        Prefs::SetRangeCheck(nullptr);
        Prefs::SetStorageProblem({});
        TestApp::TearDown();
    }
    /// Every file beside the store whose name says it was moved aside.
    int Aside() const {
        int n = 0;
        for (auto& e : fs::directory_iterator(tempDir())) {
            const std::string name = e.path().filename().string();
            // The comparison adds 0 or 1. The -wal and -shm companions are skipped so that a
            // database moved together with them counts once: x.corrupt-1 and x.corrupt-1-wal give
            // 1.
            n += (name.find(".corrupt-") != std::string::npos || name.find(".foreign-") != std::string::npos) &&
                 name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos;
        }
        return n;
    }
};

// Reads in binary mode, so the result can be compared byte for byte. A file that cannot be opened
// gives an empty string.
std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs SQL on the store's file behind the store's back.
void Sql(const std::string& file, const std::string& sql) {
    // sqlite3_open creates a missing file, which the foreign-database test relies on to build its
    // inputs. The store should be closed when this runs. A failed ASSERT leaves only this helper,
    // not the calling test.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "") << "\n" << sql;
    // err stays null when the SQL succeeds, and sqlite3_free accepts null.
    sqlite3_free(err);
    sqlite3_close(db);
}

// The saved "progress" of these tests.
void WriteProgress() {
    Prefs::SetInt("current_level_display", 41);
    Prefs::SetInt("total_coin", 9000);
    Prefs::SetString("current_pet", "tiger");
}
void ExpectProgress(const char* what) {
    // The default of -1 differs from the saved numbers, so a lost key fails here instead of
    // passing by its default.
    EXPECT_EQ(Prefs::GetInt("current_level_display", -1), 41) << what;
    EXPECT_EQ(Prefs::GetInt("total_coin", -1), 9000) << what;
    EXPECT_EQ(Prefs::GetString("current_pet"), "tiger") << what;
}
} // namespace

TEST_F(PrefsFaults, AnOpenFailureKeepsTheFileAndRunsInMemoryUntilTheNextStart) {
    WriteProgress();
    // The snapshot is taken after the close, when the store has finished with the file.
    Prefs::Close();
    const std::string before = Bytes(prefsPath());
    struct Case {
        const char* name;
        // Runs while the store is closed, so the fault meets the next Open. The chmod cases need
        // real files and a user whom permissions bind.
        std::function<void()> fault;
        bool needsNonRoot; // permissions do not stop root
        bool keepsValues;  // the file could be read: the session starts from it
    } cases[] = {
        {"the file cannot be opened", [] { FaultyVfs::openFails = SQLITE_CANTOPEN; }, false, false},
        {"an I/O error on reading", [] { FaultyVfs::readFails = SQLITE_IOERR_READ; }, false, false},
        {"a permission error", [] { FaultyVfs::openFails = SQLITE_PERM; }, false, false},
        {"an unreadable file", [this] { chmod(prefsPath().c_str(), 0); }, true, false},
        {"a read-only file", [this] { chmod(prefsPath().c_str(), 0444); }, true, true},
        {"a read-only folder", [this] { chmod(tempDir().c_str(), 0555); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && geteuid() == 0) continue; // root reads and writes through any mode bits
        c.fault();
        // False here means that nothing will be saved, not that the store is unusable: the getters
        // and setters below still work on memory.
        EXPECT_FALSE(Prefs::Open(prefsPath(), FaultyVfs::kName));
        EXPECT_FALSE(Prefs::isPersistent());
        EXPECT_FALSE(Prefs::isSaving());
        EXPECT_FALSE(Prefs::problem().empty());
        EXPECT_TRUE(Logged("in memory only"));
        if (c.keepsValues) ExpectProgress(c.name);
        EXPECT_FALSE(Prefs::SetInt("total_coin", 1)) << "a write in memory reports that it was not saved";
        // The session is closed while the fault still holds, so its in-memory total_coin of 1 has
        // no chance to reach the file. Only then are the fault and the modes undone, because Bytes
        // must be able to read the file and the reopen must be able to write. A folder at 0555 can
        // still be searched, so restoring the file's mode first works.
        Prefs::Close();
        FaultyVfs::Clear();
        chmod(prefsPath().c_str(), 0644);
        chmod(tempDir().c_str(), 0755);
        EXPECT_EQ(Bytes(prefsPath()), before) << "the save is left exactly as it was";
        EXPECT_EQ(Aside(), 0) << "a healthy save is never moved aside";
        ASSERT_TRUE(Prefs::Open(prefsPath(), FaultyVfs::kName)) << "the next start uses the file again";
        EXPECT_TRUE(Prefs::isSaving());
        ExpectProgress(c.name);
        // The snapshot was taken once, before the loop, so this ordinary open and close must leave
        // the bytes unchanged too, or the next case fails its comparison.
        Prefs::Close();
    }
}

TEST_F(PrefsFaults, APathThatIsNotARegularFileIsNeverTouched) {
    Prefs::Close();
    const std::string folder = tempDir() + "/folder.db";
    fs::create_directories(folder + "/inside");
    std::ofstream(folder + "/inside/keep.txt") << "mine";
    const std::string fifo = tempDir() + "/pipe.db";
    // A plain read open of a pipe waits for a writer, so a store that opened the path before
    // looking at its type could hang here instead of failing.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& path : {folder, std::string("/dev/null"), fifo}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Prefs::Open(path));
        EXPECT_FALSE(Prefs::isPersistent());
        EXPECT_EQ(Prefs::problem(), "the save path is not a file");
        EXPECT_TRUE(Logged("is not a regular file"));
        Prefs::Close();
    }
    EXPECT_EQ(Bytes(folder + "/inside/keep.txt"), "mine");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Aside(), 0);
    EXPECT_FALSE(fs::exists(folder + ".lock")) << "nothing was created beside it either";
}

TEST_F(PrefsFaults, AFailedWriteIsReportedAndSavedByALaterSuccessfulOne) {
    Prefs::Close();
    struct Case {
        const char* name;
        int fault;
        // Must return true only when the values refused earlier are written as well, not just its
        // own change. Each case recovers through a different call, because any of them may be the
        // first one after the disk comes back.
        std::function<bool()> catchUp; // the call after the disk recovered
    } cases[] = {
        {"a full disk, then the next write", SQLITE_FULL, [] { return Prefs::SetInt("later", 1); }},
        {"an I/O error, then the next write", SQLITE_IOERR_WRITE, [] { return Prefs::SetFloat("later", 1.0f); }},
        {"a full disk, then an explicit save", SQLITE_FULL, [] { return Prefs::Save(); }},
        {"a refused write, then a delete", SQLITE_READONLY, [] { return Prefs::DeleteKey("later"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // c is a reference into the array, so the pointer difference is the case's index: 0.db,
        // 1.db and so on. With a file per case, progress found after the restart cannot come from
        // an earlier round.
        const std::string path = tempDir() + "/" + std::to_string(&c - cases) + ".db";
        ASSERT_TRUE(Prefs::Open(path, FaultyVfs::kName));
        // Saved before the fault is set, so the delete case has a stored key to remove.
        Prefs::SetInt("later", 5);
        // Set after Open, so the open succeeds and only the writes fail.
        FaultyVfs::writeFails = c.fault;
        EXPECT_FALSE(Prefs::SetInt("current_level_display", 41));
        EXPECT_FALSE(Prefs::SetInt("total_coin", 9000));
        EXPECT_FALSE(Prefs::SetString("current_pet", "tiger"));
        EXPECT_FALSE(Prefs::isSaving());
        EXPECT_EQ(Prefs::problem(), "saving to the disk failed");
        EXPECT_TRUE(Logged("progress is kept in memory and retried"));
        ExpectProgress("in memory while the disk refuses");
        FaultyVfs::Clear();
        EXPECT_TRUE(c.catchUp());
        EXPECT_TRUE(Prefs::isSaving());
        EXPECT_TRUE(Prefs::problem().empty());
        Prefs::Close();
        // Opened without the faulty VFS: the values must come from the file, since closing ended
        // the session that held them in memory.
        ASSERT_TRUE(Prefs::Open(path));
        ExpectProgress("after the restart");
        Prefs::Close();
    }
}

// A browser without storage: the file is written (in memory) but keeps nothing past the page.
TEST_F(PrefsFaults, AStorageProblemIsReportedBehindTheFilesOwnAndOutlivesReopening) {
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(prefsPath(), FaultyVfs::kName));
    // problem() has two sources, the file and the storage under it. This one changes only the
    // message, so writes still return true and isSaving() stays true.
    Prefs::SetStorageProblem("this browser keeps no storage for the page");
    EXPECT_TRUE(Prefs::SetInt("total_coin", 5)) << "writes go on as usual";
    EXPECT_TRUE(Prefs::isSaving()) << "the file itself takes every write";
    EXPECT_EQ(Prefs::problem(), "this browser keeps no storage for the page");
    // A failing file is told first; once it recovers, the storage's problem is told again.
    FaultyVfs::writeFails = SQLITE_FULL;
    EXPECT_FALSE(Prefs::SetInt("total_coin", 6));
    EXPECT_EQ(Prefs::problem(), "saving to the disk failed");
    FaultyVfs::Clear();
    // Writes the 6 that was refused above, which is the value read back after the reopen.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::problem(), "this browser keeps no storage for the page");
    // It belongs to the storage, not to one opening of the file.
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(prefsPath()));
    EXPECT_EQ(Prefs::GetInt("total_coin"), 6);
    EXPECT_EQ(Prefs::problem(), "this browser keeps no storage for the page");
    // An empty string clears the problem. Reopening does not, as the check above shows.
    Prefs::SetStorageProblem({});
    EXPECT_TRUE(Prefs::problem().empty());
}

TEST_F(PrefsFaults, ValuesStillPendingAtCloseAreWrittenThenOrLogged) {
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(prefsPath(), FaultyVfs::kName));
    // Set after the open, so all three progress values are refused and wait in memory. Clearing
    // the fault before Close gives the close a working disk for its last attempt.
    FaultyVfs::writeFails = SQLITE_FULL;
    WriteProgress();
    FaultyVfs::Clear();
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(prefsPath()));
    ExpectProgress("written at close");
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(prefsPath(), FaultyVfs::kName));
    // The same steps, but the fault stays in place through Close. The value has nowhere left to
    // go, so the log line is the only trace of it. TearDown clears the fault.
    FaultyVfs::writeFails = SQLITE_FULL;
    Prefs::SetInt("lost", 1);
    Prefs::Close();
    EXPECT_TRUE(Logged("could not be saved at exit"));
}

TEST_F(PrefsFaults, DamageToTheKeyIndexIsFoundAndTheValuesRecovered) {
    // Numbering from 100 keeps every key six characters long: i = 30 gives "key130" with "value
    // 30", and i = 59 gives "key159" with "value 59".
    for (int i = 0; i < 60; ++i) Prefs::SetString("key" + std::to_string(100 + i), "value " + std::to_string(i));
    Prefs::Close();
    // Rename one entry inside the key index only: the table still holds "key130", the index now
    // says "key13X". A quick check does not compare them; every write of "key130" would then fail.
    int root = 0, pageSize = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(prefsPath().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        // SQLite makes this index itself to enforce the TEXT primary key. Its root page tells
        // where in the file the entry to damage lies.
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'", -1, &st,
                           nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        root = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        pageSize = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    std::string bytes = Bytes(prefsPath());
    // SQLite numbers pages from 1, so root 3 with 4096-byte pages starts at byte 8192. Searching
    // from there skips any copy of the key on earlier pages, and the check below rules out a match
    // on a later one.
    const size_t page = static_cast<size_t>(root - 1) * static_cast<size_t>(pageSize);
    const size_t at = bytes.find("key130", page);
    ASSERT_NE(at, std::string::npos);
    ASSERT_LT(at, page + static_cast<size_t>(pageSize)) << "the entry lies in the index page";
    // Offset 5 is the last character of "key130". Replacing one byte by another keeps the entry's
    // length, so the page layout stays valid and only the content disagrees with the table.
    bytes[at + 5] = 'X';
    std::ofstream(prefsPath(), std::ios::binary | std::ios::trunc) << bytes;

    ASSERT_TRUE(Prefs::Open(prefsPath()));
    EXPECT_TRUE(Logged("integrity check"));
    EXPECT_TRUE(Logged("values were recovered from the damaged store"));
    EXPECT_EQ(Aside(), 1) << "the damaged file is kept aside";
    EXPECT_EQ(Prefs::GetString("key130"), "value 30");
    // Reading the value shows that the row was recovered; writing it and finding it after a reopen
    // shows that the key can be updated again.
    EXPECT_TRUE(Prefs::SetString("key130", "written again"));
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(prefsPath()));
    EXPECT_EQ(Prefs::GetString("key130"), "written again");
    EXPECT_EQ(Prefs::GetString("key159"), "value 59");
}

TEST_F(PrefsFaults, AForeignDatabaseIsKeptAsideUntouched) {
    Prefs::Close();
    // The store's own table layout. Cases that add a trigger or an index to it show that a
    // matching table is not enough for the file to be accepted.
    const char* kOurs = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);";
    struct Case {
        const char* name;
        std::string schema;
    } cases[] = {
        {"another program's tables", "CREATE TABLE accounts (id INTEGER PRIMARY KEY, owner TEXT);"
                                     "INSERT INTO accounts VALUES (1, 'someone');"},
        {"a view named like ours", "CREATE TABLE t (a); CREATE VIEW prefs AS SELECT a AS key, 0 AS type, a AS value FROM t;"},
        {"a trigger on our table", std::string(kOurs) + "CREATE TABLE log (k); CREATE TRIGGER spy AFTER INSERT ON prefs "
                                                        "BEGIN INSERT INTO log VALUES (new.key); END;"},
        {"our table name with other columns", "CREATE TABLE prefs (name TEXT, data BLOB);"},
        {"our table and one more index", std::string(kOurs) + "CREATE INDEX by_type ON prefs(type);"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case, so the count below sees only the files that this case moved aside.
        const std::string dir = tempDir() + "/" + std::to_string(&c - cases);
        fs::create_directories(dir);
        const std::string path = dir + "/prefs.db";
        Sql(path, c.schema);
        const std::string before = Bytes(path);
        // Succeeds because the foreign file is moved away and a new store takes its path, which
        // the write and the later reopen confirm.
        EXPECT_TRUE(Prefs::Open(path));
        EXPECT_TRUE(Logged("not ours") || Logged("other columns"));
        EXPECT_TRUE(Prefs::SetInt("total_coin", 5));
        Prefs::Close();
        int kept = 0;
        for (auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name.find(".foreign-") == std::string::npos || name.find("-wal") != std::string::npos ||
                name.find("-shm") != std::string::npos)
                continue;
            ++kept;
            EXPECT_EQ(Bytes(e.path().string()), before) << "kept byte for byte";
        }
        EXPECT_EQ(kept, 1);
        ASSERT_TRUE(Prefs::Open(path));
        EXPECT_EQ(Prefs::GetInt("total_coin"), 5);
        Prefs::Close();
    }
}

TEST_F(PrefsFaults, TwoNamesOfOneStoreShareItsLock) {
    Prefs::SetInt("owner", 1);
    // Closed before the fork so that the child does not inherit an open SQLite connection, and so
    // that the child can take the lock itself.
    Prefs::Close();
    const std::string linkedFile = tempDir() + "/alias.db";
    const std::string linkedFolder = tempDir() + "/folder-alias";
    fs::create_symlink(prefsPath(), linkedFile);
    fs::create_directory_symlink(tempDir(), linkedFolder);
    int ready[2];
    // The child sends one byte after its Open has returned. Without that signal the parent could
    // open the store first and the test would depend on timing.
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Prefs::Open(prefsPath());
        char c = 'r';
        (void)!write(ready[1], &c, 1);
        // Keeps the child alive, holding the store, until the parent kills it. _exit stops it from
        // running on into the parent's part of the test.
        pause();
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // One store reached by a link to the file, by a link to its folder and by a path with dot
    // parts. The sub folder must exist, since the system looks it up before it follows the "..".
    for (const std::string& alias : {linkedFile, linkedFolder + "/prefs.db", tempDir() + "/./sub/../prefs.db"}) {
        SCOPED_TRACE(alias);
        fs::create_directories(tempDir() + "/sub");
        EXPECT_FALSE(Prefs::Open(alias));
        EXPECT_EQ(Prefs::problem(), "another copy of the game is using the save");
        // Goes to memory only. If an alias had escaped the lock, the last check would read 99
        // instead of 1.
        Prefs::SetInt("owner", 99);
        Prefs::Close();
    }
    kill(pid, SIGKILL);
    // Waits until the child has really ended, so that it no longer holds the store when the next
    // line opens it.
    waitpid(pid, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    ASSERT_TRUE(Prefs::Open(linkedFile));
    EXPECT_EQ(Prefs::GetInt("owner"), 1) << "no alias wrote the file while another copy had it";
}

TEST_F(PrefsFaults, EverySavedNumberIsCheckedAgainstWhatTheGameCanHold) {
    Prefs::Close();
    // A key without a range returns nullopt and is limited only by its type. The function is set
    // before the open, so the saved rows are read with it in place.
    Prefs::SetRangeCheck([](std::string_view key) -> std::optional<PrefsRange> {
        if (key == "coins") return PrefsRange{0, 1000};
        if (key == "progress") return PrefsRange{0, 100};
        return std::nullopt;
    });
    struct Case {
        const char* key;
        const char* row; // type and value as SQL
        // The codes used are 0 for an integer and 1 for a float. 2199023255552 is 2^41, whose low
        // 32 bits are zero, so plain truncation would give 0 instead of the default; -2147483649
        // is one below the smallest int. The value column has no declared type, so SQLite keeps
        // text, blobs and reals as they are given.
        int asInt;       // read with the default -1
        float asFloat;   // read with the default -1
        const char* logged;
    } cases[] = {
        {"fine", "0, 12", 12, -1, nullptr},
        {"wide", "0, 2199023255552", -1, -1, "beyond a 32-bit integer"},
        {"under", "0, -2147483649", -1, -1, "beyond a 32-bit integer"},
        {"coins", "0, 1001", -1, -1, "holds 1001, outside 0 to 1000"},
        {"coins2", "0, -1", -1, -1, nullptr}, // no range for this key: any int
        {"text", "0, 'lots'", -1, -1, "integer key holding text"},
        {"null", "0, NULL", -1, -1, "integer key holding null"},
        {"blob", "0, x'00ff'", -1, -1, "integer key holding a blob"},
        {"real", "0, 2.5", -1, -1, "integer key holding a real number"},
        {"huge", "1, 1e300", -1, -1, "beyond a finite 32-bit number"},
        {"progress", "1, 100.5", -1, -1, "outside 0 to 100"},
        {"ratio", "1, 3", -1, 3.0f, nullptr},
        {"typeless", "7, 1", -1, -1, "unknown type code 7"},
        {"texttype", "'zero', 1", -1, -1, "unknown type code -1"},
    };
    Sql(prefsPath(), "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);");
    for (const Case& c : cases)
        Sql(prefsPath(), std::string("INSERT INTO prefs VALUES ('") + c.key + "', " + c.row + ");");
    ASSERT_TRUE(Prefs::Open(prefsPath()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Prefs::GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(Prefs::GetFloat(c.key, -1.0f), c.asFloat);
        if (!c.logged) continue;
        bool said = false;
        // The key is searched with its quotes, so a line about "coins2" cannot pass for one about
        // "coins".
        for (const std::string& line : logLines())
            said = said || (line.find(std::string("\"") + c.key + "\"") != std::string::npos &&
                            line.find(c.logged) != std::string::npos);
        EXPECT_TRUE(said) << "a log line names the key and says " << c.logged;
    }
    // In the table above, -1 is both the saved value and the default. Reading with the default 0
    // shows that the row itself was accepted.
    EXPECT_EQ(Prefs::GetInt("coins2", 0), -1);
    EXPECT_TRUE(Prefs::isSaving()) << "a bad row is a bad value, not a bad store";
}

TEST_F(PrefsFaults, TextKeepsItsLengthThroughTheFile) {
    // The length is given because a string built from the literal alone would stop at the NUL and
    // hold just "pet": 3 + 1 + 4 = 8 bytes.
    const std::string withNul("pet\0name", 8);
    const std::string keyWithNul("k\0ey", 4);
    Prefs::SetString("current_pet", withNul);
    Prefs::SetString(keyWithNul, "value");
    Prefs::SetString("empty", "");
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(prefsPath()));
    EXPECT_EQ(Prefs::GetString("current_pet"), withNul);
    EXPECT_EQ(Prefs::GetString(keyWithNul), "value");
    // A key cut at its NUL on the way through the file would turn up as "k".
    EXPECT_FALSE(Prefs::HasKey("k"));
    // The default is not empty, so a stored empty string can be told from a missing key.
    EXPECT_EQ(Prefs::GetString("empty", "default"), "");
}
