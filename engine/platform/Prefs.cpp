#include "engine/platform/Prefs.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/file.h>
#include <unistd.h>
#include <variant>

namespace engine {

namespace {
using Value = std::variant<int, float, std::string>;

struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    std::map<std::string, Value, std::less<>> cache;
    std::string path;
    bool persistent = false;
    int lockFd = -1;
} S;

void Finalize() {
    if (S.upsert) sqlite3_finalize(S.upsert);
    if (S.remove) sqlite3_finalize(S.remove);
    S.upsert = S.remove = nullptr;
    if (S.db) sqlite3_close(S.db);
    S.db = nullptr;
}

bool Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(S.db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Error("prefs: \"{}\" failed: {}", sql, err ? err : "?");
        sqlite3_free(err);
        return false;
    }
    return true;
}

// Opens the database at `file` and reads every row; false on any sign of a bad file.
bool OpenDb(const std::string& file, std::string& why) {
    S.cache.clear();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &S.db, flags, nullptr) != SQLITE_OK) {
        why = S.db ? sqlite3_errmsg(S.db) : "cannot open";
        Finalize();
        return false;
    }
    sqlite3_busy_timeout(S.db, 2000);
    sqlite3_stmt* check = nullptr;
    bool ok = sqlite3_prepare_v2(S.db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
              sqlite3_step(check) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    if (!ok) why = sqlite3_errmsg(S.db);
    sqlite3_finalize(check);
    if (!ok) {
        Finalize();
        return false;
    }
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") ||
        !Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)")) {
        why = sqlite3_errmsg(S.db);
        Finalize();
        return false;
    }
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(S.db, "SELECT key, type, value FROM prefs", -1, &all, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(S.db);
        Finalize();
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        if (!k) continue;
        switch (sqlite3_column_int(all, 1)) {
        case 0: S.cache[k] = static_cast<int>(sqlite3_column_int64(all, 2)); break;
        case 1: S.cache[k] = static_cast<float>(sqlite3_column_double(all, 2)); break;
        case 2: {
            const unsigned char* t = sqlite3_column_text(all, 2);
            S.cache[k] = std::string(t ? reinterpret_cast<const char*>(t) : "");
            break;
        }
        default: Log::Warning("prefs: key \"{}\" has an unknown type and is ignored", k);
        }
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(S.db);
        Finalize();
        return false;
    }
    sqlite3_prepare_v2(S.db,
                       "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, &S.upsert, nullptr);
    sqlite3_prepare_v2(S.db, "DELETE FROM prefs WHERE key = ?1", -1, &S.remove, nullptr);
    return S.upsert && S.remove;
}

void MoveAside(const std::string& file) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string aside = file + ".corrupt-" + stamp;
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code e2;
        if (std::filesystem::exists(file + suffix, e2)) std::filesystem::rename(file + suffix, aside + suffix, e2);
    }
    if (ec) Log::Error("prefs: could not move the bad store {} aside: {}", file, ec.message());
    else Log::Error("prefs: the bad store was kept as {}", aside);
}

void Write(std::string_view key, const Value& v) {
    S.cache.insert_or_assign(std::string(key), v);
    if (!S.db) return;
    sqlite3_reset(S.upsert);
    sqlite3_bind_text(S.upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(S.upsert, 2, static_cast<int>(v.index()));
    if (auto* i = std::get_if<int>(&v)) sqlite3_bind_int64(S.upsert, 3, *i);
    else if (auto* f = std::get_if<float>(&v)) sqlite3_bind_double(S.upsert, 3, *f);
    else {
        const auto& s = std::get<std::string>(v);
        sqlite3_bind_text(S.upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(S.upsert) != SQLITE_DONE)
        Log::Error("prefs: writing \"{}\" failed: {}", key, sqlite3_errmsg(S.db));
    sqlite3_reset(S.upsert);
}

template <typename T> const T* Find(std::string_view key) {
    auto it = S.cache.find(key);
    return it == S.cache.end() ? nullptr : std::get_if<T>(&it->second);
}
} // namespace

bool Prefs::Open(const std::string& path) {
    Close();
    S.path = path;
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    // One running copy owns the file; a second one must not touch it.
    S.lockFd = ::open((path + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (S.lockFd >= 0 && flock(S.lockFd, LOCK_EX | LOCK_NB) != 0) {
        Log::Error("prefs: {} is in use by another running copy; this run keeps its values in memory only", path);
        ::close(S.lockFd);
        S.lockFd = -1;
        std::string why;
        OpenDb(":memory:", why);
        S.persistent = false;
        return false;
    }

    std::string why;
    if (OpenDb(path, why)) {
        S.persistent = true;
        return true;
    }
    Log::Error("prefs: {} cannot be read ({}); starting a fresh store", path, why);
    MoveAside(path);
    if (OpenDb(path, why)) {
        S.persistent = true;
        return true;
    }
    Log::Error("prefs: {} cannot be created ({}); this run keeps its values in memory only", path, why);
    OpenDb(":memory:", why);
    S.persistent = false;
    return false;
}

void Prefs::Close() {
    if (S.db) Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    Finalize();
    S.cache.clear();
    S.persistent = false;
    if (S.lockFd >= 0) {
        flock(S.lockFd, LOCK_UN);
        ::close(S.lockFd);
        S.lockFd = -1;
    }
}

bool Prefs::isOpen() { return S.db != nullptr; }
bool Prefs::isPersistent() { return S.persistent; }
const std::string& Prefs::path() { return S.path; }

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
void Prefs::SetInt(std::string_view key, int value) { Write(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Write(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }
bool Prefs::HasKey(std::string_view key) { return S.cache.find(key) != S.cache.end(); }

std::optional<Prefs::Type> Prefs::TypeOf(std::string_view key) {
    auto it = S.cache.find(key);
    if (it == S.cache.end()) return std::nullopt;
    return static_cast<Type>(it->second.index());
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = S.cache.find(key);
    if (it == S.cache.end()) return;
    S.cache.erase(it);
    if (!S.db) return;
    sqlite3_reset(S.remove);
    sqlite3_bind_text(S.remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(S.remove);
    sqlite3_reset(S.remove);
}

void Prefs::DeleteAll() {
    S.cache.clear();
    if (S.db) Exec("DELETE FROM prefs");
}

void Prefs::Save() {
    if (S.db) Exec("PRAGMA wal_checkpoint(PASSIVE)");
}

void Prefs::ForEach(const std::function<void(const std::string&, Type)>& fn) {
    for (const auto& [k, v] : S.cache) fn(k, static_cast<Type>(v.index()));
}

} // namespace engine
