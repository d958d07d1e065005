/*
 * Keeps typed settings in a map in memory and mirrors each change to an SQLite file. Getters read
 * only the map; a setter changes the map first and then writes that one row, so a failing disk
 * loses no value during the run. Keys whose write failed wait in a pending set and are retried
 * before the next write, on Save and on Close. Open locks and checks the file, replaces a damaged
 * or foreign one with a fresh store, and otherwise falls back to the map alone. Everything shares
 * one global state without a mutex, so calls must not overlap between threads.
 */
#include "engine/platform/Prefs.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {
using Rows = std::map<std::string, PrefsValue, std::less<>>;

// A run in memory has open set, persistent clear and db null; the write paths test db to tell
// whether there is a file. Close leaves commits, range, path and storageProblem as they are, so
// the commit count keeps growing across stores.
struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    Rows cache;
    std::set<std::string, std::less<>> pending; ///< keys whose last write did not reach the file
    std::string path;
    std::string problem;
    std::string storageProblem; ///< the platform's storage under the file (kept across Open and Close)
    bool open = false;
    bool persistent = false;
    int lockFd = -1;
    uint64_t commits = 0; ///< writes, deletes and checkpoints that reached the database
    PrefsRangeFn range = nullptr;
} S;

/// What an attempt to open the file found.
enum class Verdict {
    Ok,
    Damaged,   ///< not a database, or one that fails the integrity check: moved aside, salvaged
    Foreign,   ///< a sound database that is not ours: moved aside untouched
    Transient, ///< anything else (permissions, full disk, I/O): the file stays, memory this run
};

struct Attempt {
    Verdict verdict = Verdict::Ok;
    std::string why;
    Rows rows; ///< values read before the verdict (salvage for a damaged file, memory otherwise)
};

// Statements go before their connection, and all pointers are nulled so that a second call does
// nothing.
void Finalize() {
    if (S.upsert) sqlite3_finalize(S.upsert);
    if (S.remove) sqlite3_finalize(S.remove);
    S.upsert = S.remove = nullptr;
    if (S.db) sqlite3_close_v2(S.db);
    S.db = nullptr;
}

// The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT. Only the two damage codes may lead to the file being moved, so all
// others count as transient.
Verdict Classify(int rc) {
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return Verdict::Damaged;
    default: return Verdict::Transient;
    }
}

// Has to be called before Finalize, while the connection still holds its message; without a
// connection the general text for the code is used.
std::string Reason(int rc) {
    const char* msg = S.db ? sqlite3_errmsg(S.db) : nullptr;
    std::string s = msg && *msg ? msg : sqlite3_errstr(rc);
    return s.empty() ? "error " + std::to_string(rc) : s;
}

// Follows every symbolic link (also a dangling last one), so two names of one file lock alike.
std::string Resolve(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    if (ec) return path;
    // The limit of 40 ends a circle of links. A relative target counts from the folder of the
    // link: /a/save pointing to ../b/x becomes /a/../b/x, which weakly_canonical shortens to /b/x
    // even when x does not exist yet.
    for (int i = 0; i < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++i) {
        fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    fs::path out = fs::weakly_canonical(p, ec);
    return ec ? p.string() : out.string();
}

// A non-empty file that does not start like an SQLite database is positively not ours.
Attempt ProbeHeader(const std::string& file) {
    Attempt a;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        // A missing file is fine, since SQLite creates it; any other error leaves the file where
        // it is.
        if (errno != ENOENT) a = {Verdict::Transient, std::strerror(errno), {}};
        return a;
    }
    // SQLite treats an empty file as a new database, so it needs no signature.
    if (st.st_size == 0) return a;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {Verdict::Transient, std::strerror(errno), {}};
    char head[16] = {};
    const ssize_t n = ::read(fd, head, sizeof(head));
    // Saved at once, because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (n < 0) return {Verdict::Transient, std::strerror(err), {}};
    // The signature is 15 characters plus the literal's closing zero, hence 16 bytes; a shorter
    // file cannot hold it.
    if (n < 16 || std::memcmp(head, "SQLite format 3", 16) != 0) return {Verdict::Damaged, "not a database", {}};
    return a;
}

// Ours holds the one table prefs(key, type, value) with its key index and nothing else.
Attempt CheckSchema(bool& hasTable) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(S.db, "SELECT type, name FROM sqlite_master", -1, &st, nullptr);
    if (rc != SQLITE_OK) return {Classify(rc), Reason(rc), {}};
    std::string foreign;
    hasTable = false;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const std::string t = type ? type : "", n = name ? name : "";
        // The accepted index is the one SQLite makes by itself for the text primary key. Of the
        // unexpected objects only the first is kept, for the message.
        if (t == "table" && n == "prefs") hasTable = true;
        else if (!(t == "index" && n == "sqlite_autoindex_prefs_1") && foreign.empty()) foreign = t + " \"" + n + "\"";
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return {Classify(rc), Reason(rc), {}};
    if (!foreign.empty()) return {Verdict::Foreign, "it holds the " + foreign + ", not ours", {}};
    // A database with no objects at all is a new one; OpenDb creates the table in it.
    if (!hasTable) return {};
    rc = sqlite3_prepare_v2(S.db, "SELECT name, pk FROM pragma_table_info('prefs')", -1, &st, nullptr);
    if (rc != SQLITE_OK) return {Classify(rc), Reason(rc), {}};
    std::vector<std::string> cols;
    bool keyIsPk = false;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* c = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        cols.emplace_back(c ? c : "");
        // pk is the column's place in the primary key, counted from 1, and 0 for a column outside
        // it.
        if (cols.back() == "key" && sqlite3_column_int(st, 1) == 1) keyIsPk = true;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return {Classify(rc), Reason(rc), {}};
    if (cols != std::vector<std::string>{"key", "type", "value"} || !keyIsPk)
        return {Verdict::Foreign, "its prefs table has other columns", {}};
    return {};
}

// The full check: unlike quick_check it compares every index with its table.
Attempt CheckIntegrity() {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(S.db, "PRAGMA integrity_check(8)", -1, &st, nullptr);
    if (rc != SQLITE_OK) return {Classify(rc), Reason(rc), {}};
    // A sound database gives a single row reading "ok". Otherwise the rows describe problems, at
    // most 8 here, and the first one is enough for the log.
    rc = sqlite3_step(st);
    std::string first;
    if (rc == SQLITE_ROW) {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        first = t ? t : "";
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return {Classify(rc), Reason(rc), {}};
    if (first != "ok") return {Verdict::Damaged, "integrity check: " + first, {}};
    return {};
}

// Reads every row that decodes; a row that does not is logged and left to its default. Stops at the
// first read error, keeping what came before (the salvage of a damaged file).
Attempt ReadRows(Rows& into) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(S.db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) return {Classify(rc), Reason(rc), {}};
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st, 0);
        if (!k) continue;
        // The length is asked for after the text, so it counts the UTF-8 bytes just fetched and a
        // key with a zero byte inside stays whole.
        std::string key(reinterpret_cast<const char*>(k), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        std::string why;
        // -1 marks a type cell that holds something other than an integer.
        const long long type = sqlite3_column_type(st, 1) == SQLITE_INTEGER ? sqlite3_column_int64(st, 1) : -1;
        if (auto v = PrefsCodec::Decode(key, type, sqlite3_column_value(st, 2), S.range, why))
            into.insert_or_assign(std::move(key), std::move(*v));
        else Log::Error("prefs: saved key \"{}\" {}; it reads as its default", key, why);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return {Classify(rc), Reason(rc), {}};
    return {};
}

// Hands the result code out through rcOut on success and failure alike, so that OpenDb can
// classify it after the message has been logged and freed.
bool Exec(const char* sql, int* rcOut = nullptr) {
    char* err = nullptr;
    const int rc = sqlite3_exec(S.db, sql, nullptr, nullptr, &err);
    if (rcOut) *rcOut = rc;
    if (rc != SQLITE_OK) {
        Log::Error("prefs: \"{}\" failed: {}", sql, err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        return false;
    }
    return true;
}

// Closes the connection before the caller acts on the verdict, since the file may be renamed next.
// Whatever was read so far travels along in the attempt.
Attempt Fail(Attempt a, Rows& rows) {
    a.rows = std::move(rows);
    Finalize();
    return a;
}

// Opens the database at `file`, checks that it is ours and sound, reads every row.
Attempt OpenDb(const std::string& file, const char* vfs) {
    Rows rows;
    // The signature is checked with plain file calls first, so a file of another kind never gets
    // as far as SQLite.
    if (Attempt a = ProbeHeader(file); a.verdict != Verdict::Ok) return a;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(file.c_str(), &S.db, flags, vfs);
    if (rc != SQLITE_OK) return Fail({Classify(rc), Reason(rc), {}}, rows);
    // Later codes carry detail above the low byte, which Classify masks off.
    sqlite3_extended_result_codes(S.db, 1);
    // Waits up to two seconds for a lock held by another connection before a call fails as busy.
    sqlite3_busy_timeout(S.db, 2000);
    bool hasTable = false;
    if (Attempt a = CheckSchema(hasTable); a.verdict != Verdict::Ok) return Fail(std::move(a), rows);
    if (Attempt a = CheckIntegrity(); a.verdict != Verdict::Ok) {
        // The result is ignored on purpose: the verdict is already Damaged, and rows holds
        // everything read up to the first error.
        if (hasTable) ReadRows(rows); // what can still be read is carried over
        return Fail(std::move(a), rows);
    }
    if (hasTable)
        if (Attempt a = ReadRows(rows); a.verdict != Verdict::Ok) return Fail(std::move(a), rows);
    // A file we may read but not write: its values serve this run from memory.
    if (sqlite3_db_readonly(S.db, "main") == 1) return Fail({Verdict::Transient, "the file is read-only", {}}, rows);
    // The statements that set up the file come after all the checks, so a foreign database gets no
    // table of ours. With WAL and NORMAL a commit is appended to the log without a sync of its
    // own: a power cut may lose the latest commits but leaves the database consistent.
    if (!Exec("PRAGMA journal_mode=WAL", &rc) || !Exec("PRAGMA synchronous=NORMAL", &rc) ||
        !Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)", &rc))
        return Fail({Classify(rc), Reason(rc), {}}, rows);
    // One statement serves new and existing keys; "excluded" is the row that the insert offered.
    rc = sqlite3_prepare_v2(S.db,
                            "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                            -1, &S.upsert, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(S.db, "DELETE FROM prefs WHERE key = ?1", -1, &S.remove, nullptr);
    if (rc != SQLITE_OK) return Fail({Verdict::Transient, Reason(rc), {}}, rows);
    Attempt ok;
    ok.rows = std::move(rows);
    return ok;
}

bool MoveAside(const std::string& file, const char* kind) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &tm);
    std::string aside = file + "." + kind + "-" + stamp;
    // A second move within the same second finds the name taken and gets "-2" at its end, so no
    // earlier copy is overwritten.
    for (int i = 2; fs::exists(aside); ++i) aside = file + "." + kind + "-" + stamp + "-" + std::to_string(i);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        Log::Error("prefs: could not move {} aside: {}", file, ec.message());
        return false;
    }
    // SQLite finds the log by the database's name. Left behind, it would lie beside the fresh
    // store, and the copy would miss the commits still held in it.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code e2;
        if (fs::exists(file + suffix, e2)) fs::rename(file + suffix, aside + suffix, e2);
    }
    Log::Error("prefs: the store was kept as {}", aside);
    return true;
}

// Brings one row in line with the map: a key present there is upserted, an absent one is deleted.
// Callers must therefore change the map first, and a retry writes the current value, not the one
// that failed.
bool WriteRow(std::string_view key) {
    if (!S.db) return false;
    auto it = S.cache.find(key);
    sqlite3_stmt* st = it == S.cache.end() ? S.remove : S.upsert;
    // A statement has to be reset before it can be bound again, and clearing drops the values of
    // the previous key.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (it != S.cache.end()) PrefsCodec::Bind(st, 2, it->second);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc == SQLITE_DONE) {
        ++S.commits;
        return true;
    }
    const std::string why = Reason(rc);
    // Only the first failure finds the set empty, as callers add the key afterwards; the failing
    // retries that follow stay silent.
    if (S.pending.empty()) Log::Error("prefs: writing \"{}\" failed ({}); progress is kept in memory and retried", key, why);
    S.problem = "saving to the disk failed";
    return false;
}

// Retries every write that did not reach the file, oldest state first; true when none is left.
bool FlushPending() {
    // Without a database nothing can be retried, so the answer is true only if nothing waits.
    if (!S.db) return S.pending.empty();
    while (!S.pending.empty()) {
        const std::string key = *S.pending.begin();
        if (!WriteRow(key)) return false;
        // The key leaves the set only after its row was written, so stopping at a failure keeps it
        // and all later ones queued. Keys go in sorted order, which does no harm because each row
        // is independent.
        S.pending.erase(S.pending.begin());
    }
    // The problem is withdrawn only here, once the whole queue has reached the file, and not after
    // a single good write.
    if (!S.problem.empty()) {
        Log::Info("prefs: writes reach {} again; nothing was lost", S.path);
        S.problem.clear();
    }
    return true;
}

// Older failures go first; if they still fail, the new key joins them without a try of its own.
// The queue is a set, so ten failed writes of one key leave one entry, later written with the
// newest value. In a run without a database nothing is queued.
bool Write(std::string_view key) {
    if (!S.db) return false;
    if (!S.pending.empty() && !FlushPending()) {
        S.pending.emplace(key);
        return false;
    }
    if (WriteRow(key)) return true;
    S.pending.emplace(key);
    return false;
}

// Makes the map the only store for this run, starting from whatever rows could be read. The lock
// is given up because this run will not touch the file again, which lets another copy use it.
void StartInMemory(const std::string& why, Rows rows) {
    S.cache = std::move(rows);
    S.open = true;
    S.persistent = false;
    S.problem = why;
    if (S.lockFd >= 0) {
        flock(S.lockFd, LOCK_UN);
        ::close(S.lockFd);
        S.lockFd = -1;
    }
}

// Gives null for a missing key and also for a value of another type, so GetInt on a key saved as a
// float returns the caller's default. The pointer leads into the map and holds only until that
// entry changes.
template <typename T> const T* Find(std::string_view key) {
    auto it = S.cache.find(key);
    return it == S.cache.end() ? nullptr : std::get_if<T>(&it->second);
}
} // namespace

bool Prefs::Open(const std::string& path, const char* vfs) {
    // Saves and releases an earlier store first. Its lock has to go as well: flock treats a second
    // open of the lock file as a rival even within one process, so reopening the same path would
    // be refused.
    Close();
    S.path = path;
    std::error_code ec;
    // Only a regular file (or nothing yet) can be the store; a folder or a device is never touched.
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        Log::Error("prefs: {} is not a regular file; this run keeps its values in memory only", path);
        StartInMemory("the save path is not a file", {});
        return false;
    }
    const std::string file = Resolve(path);
    const fs::path parent = fs::path(file).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    // One running copy owns the file, whatever name it is reached by; a second one must not touch it.
    S.lockFd = ::open((file + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (S.lockFd < 0) {
        const std::string why = std::strerror(errno);
        Log::Error("prefs: {} cannot be opened ({}); this run keeps its values in memory only and tries again "
                   "at the next start", path, why);
        StartInMemory("the save folder cannot be written", {});
        return false;
    }
    // LOCK_NB makes this fail at once instead of waiting for the other copy to quit. The system
    // drops the lock when its holder ends, even by a crash, so a .lock file left on the disk
    // blocks nobody.
    if (flock(S.lockFd, LOCK_EX | LOCK_NB) != 0) {
        Log::Error("prefs: {} is in use by another running copy; this run keeps its values in memory only", path);
        StartInMemory("another copy of the game is using the save", {});
        return false;
    }

    Attempt a = OpenDb(file, vfs);
    // Only these two verdicts replace the file. A transient one skips this block, so a save that
    // merely cannot be reached now is still there at the next start.
    if (a.verdict == Verdict::Damaged || a.verdict == Verdict::Foreign) {
        const bool damaged = a.verdict == Verdict::Damaged;
        Log::Error("prefs: {} cannot be read ({}); starting a fresh store", path, a.why);
        if (!MoveAside(file, damaged ? "corrupt" : "foreign")) {
            StartInMemory("the save cannot be read or moved aside", {});
            return false;
        }
        // Values from a damaged file are carried over; a foreign database gives nothing to the new
        // store.
        Rows salvage = damaged ? std::move(a.rows) : Rows{};
        a = OpenDb(file, vfs);
        if (a.verdict == Verdict::Ok && !salvage.empty()) {
            for (auto& [k, v] : salvage) a.rows.insert_or_assign(k, v);
            // The map must be filled before the loop below, because WriteRow looks up each value
            // there and would take a missing key for a deletion.
            S.cache = a.rows;
            S.open = S.persistent = true;
            // A salvaged row that cannot be written is queued like any other failed write, and the
            // store still counts as persistent.
            for (const auto& [k, v] : salvage)
                if (!WriteRow(k)) S.pending.insert(k);
            Log::Warning("prefs: {} values were recovered from the damaged store", salvage.size());
            return true;
        }
    }
    if (a.verdict != Verdict::Ok) {
        Log::Error("prefs: {} cannot be opened ({}); this run keeps its values in memory only and tries again at "
                   "the next start", path, a.why);
        // Rows read before the failure still serve this run: a read-only save shows all its
        // decoded values, but changes stay in memory.
        StartInMemory(a.why == "the file is read-only" ? "the save file is read-only" : "the save cannot be opened",
                      std::move(a.rows));
        return false;
    }
    S.cache = std::move(a.rows);
    S.open = S.persistent = true;
    return true;
}

void Prefs::Close() {
    if (S.db) {
        // Flushing comes before the checkpoint so that late retries are part of it. TRUNCATE then
        // copies the log into the main file and cuts the log to zero length.
        if (!FlushPending())
            Log::Error("prefs: {} values could not be saved at exit ({})", S.pending.size(), S.problem);
        Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    Finalize();
    S.cache.clear();
    S.pending.clear();
    S.problem.clear();
    S.open = S.persistent = false;
    // Released last, after the connection is closed, so that another copy cannot open the file
    // while this one is still finishing.
    if (S.lockFd >= 0) {
        flock(S.lockFd, LOCK_UN);
        ::close(S.lockFd);
        S.lockFd = -1;
    }
}

bool Prefs::isOpen() { return S.open; }
bool Prefs::isPersistent() { return S.persistent; }
uint64_t Prefs::commitCount() { return S.commits; }
// The problem is tested besides the queue because a failed DeleteAll on an empty map sets it
// without queueing a key.
bool Prefs::isSaving() { return S.persistent && S.pending.empty() && S.problem.empty(); }
// Trouble with the file itself hides trouble with the storage beneath it.
const std::string& Prefs::problem() { return S.problem.empty() ? S.storageProblem : S.problem; }
void Prefs::SetStorageProblem(std::string_view why) {
    if (why == S.storageProblem) return; // the browser build asks every frame: no copy then
    if (why.empty()) Log::Info("prefs: the storage keeps the saved state again");
    else Log::Warning("prefs: progress is not kept past this run: {}", why);
    S.storageProblem = why;
}
const std::string& Prefs::path() { return S.path; }
// The function is consulted only while rows are read from the file, so it has to be set before
// Open to have an effect on that load.
void Prefs::SetRangeCheck(PrefsRangeFn fn) { S.range = fn; }

int Prefs::GetInt(std::string_view key, int def) {
    const int* v = Find<int>(key);
    return v ? *v : def;
}
float Prefs::GetFloat(std::string_view key, float def) {
    const float* v = Find<float>(key);
    return v ? *v : def;
}
std::string Prefs::GetString(std::string_view key, std::string_view def) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(def);
}
// False means the value has not reached the file, not that it was refused: the map holds it, and
// GetInt returns it from now on. The other setters behave the same way.
bool Prefs::SetInt(std::string_view key, int value) {
    S.cache.insert_or_assign(std::string(key), PrefsValue(std::in_place_index<0>, value));
    return Write(key);
}
bool Prefs::SetFloat(std::string_view key, float value) {
    S.cache.insert_or_assign(std::string(key), PrefsValue(std::in_place_index<1>, value));
    return Write(key);
}
bool Prefs::SetString(std::string_view key, std::string_view value) {
    S.cache.insert_or_assign(std::string(key), PrefsValue(std::in_place_index<2>, std::string(value)));
    return Write(key);
}
bool Prefs::HasKey(std::string_view key) { return S.cache.find(key) != S.cache.end(); }

std::optional<Prefs::Type> Prefs::TypeOf(std::string_view key) {
    auto it = S.cache.find(key);
    if (it == S.cache.end()) return std::nullopt;
    // The index doubles as the type, with int at 0, float at 1 and string at 2 as the setters
    // store them; the enum has to keep that order.
    return static_cast<Type>(it->second.index());
}

bool Prefs::DeleteKey(std::string_view key) {
    auto it = S.cache.find(key);
    // Deleting an absent key succeeds as long as there is a database, and writes nothing.
    if (it == S.cache.end()) return S.db != nullptr;
    S.cache.erase(it);
    return Write(key);
}

bool Prefs::DeleteAll() {
    // The queue is included because it may name keys already gone from the map whose rows are
    // still in the file.
    std::set<std::string, std::less<>> gone = std::move(S.pending);
    for (const auto& [k, v] : S.cache) gone.insert(k);
    S.cache.clear();
    // A set that was moved from has no guaranteed content, so it is emptied explicitly.
    S.pending.clear();
    if (!S.db) return false;
    int rc = SQLITE_OK;
    if (Exec("DELETE FROM prefs", &rc)) {
        ++S.commits;
        return true;
    }
    // Each key is deleted on its own at the retry.
    S.pending = std::move(gone);
    Log::Error("prefs: clearing the store failed ({})", Reason(rc));
    S.problem = "saving to the disk failed";
    return false;
}

// The checkpoint runs even if the flush failed, so rows already committed to the log still move to
// the main file. PASSIVE copies what it can without waiting for other connections.
bool Prefs::Save() {
    if (!S.db) return false;
    const bool flushed = FlushPending();
    const bool checkpointed = Exec("PRAGMA wal_checkpoint(PASSIVE)");
    // Counted although no row changed, so the browser loop, which compares commitCount after each
    // frame, copies the storage again after a Save.
    if (checkpointed) ++S.commits;
    return checkpointed && flushed;
}

// Visits keys in sorted order straight from the live map, so fn must not delete the key it is
// given; that would invalidate the running iterator.
void Prefs::ForEach(const std::function<void(const std::string&, Type)>& fn) {
    for (const auto& [k, v] : S.cache) fn(k, static_cast<Type>(v.index()));
}

} // namespace engine
