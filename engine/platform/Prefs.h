#pragma once
#include "engine/platform/PrefsCodec.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The typed key-value store of saved state, on SQLite. Every write is its own committed
/// transaction in WAL mode, so a killed process loses nothing written before. Each value keeps its
/// type: reading a key as another type returns the default. Main thread only.
///
/// Values always live in memory; the file follows. When the file cannot be used (in use by another
/// running copy, not openable, a write refused) the run goes on from memory, `isSaving()` turns
/// false and `problem()` says why; failed writes are retried with the next write, `Save()` and
/// `Close()`, so nothing is lost once the file accepts writes again.
class Prefs {
public:
    enum class Type { Int, Float, String };

    /// Opens (creating when missing). Only a file that is positively not ours is moved aside: one
    /// that is not a database or fails the integrity check becomes "<path>.corrupt-<time>" (its
    /// readable values are carried into the fresh store), another program's database becomes
    /// "<path>.foreign-<time>", untouched. Any other failure (permissions, a full disk, I/O errors,
    /// a path that is not a regular file, another running copy) leaves the file where it is and the
    /// run keeps its values in memory. `vfs` names an SQLite VFS (tests inject faults with one).
    /// Returns true when the store is the file at `path`.
    static bool Open(const std::string& path, const char* vfs = nullptr);
    static void Close();
    static bool isOpen();
    /// False when this run fell back to memory.
    static bool isPersistent();
    /// True while every value set so far has reached the file.
    static bool isSaving();
    /// Why progress is not being saved; empty while it is. A failure of the file comes first, then
    /// the storage problem.
    static const std::string& problem();
    /// The platform says the storage under the file keeps nothing past this run (a browser with
    /// storage off) or refused a copy; empty clears it. The file goes on as usual (`isSaving()`
    /// speaks of it alone) and `problem()` says `why` while the file has none of its own. It
    /// outlives Open and Close: it belongs to the storage, not to one file.
    static void SetStorageProblem(std::string_view why);
    static const std::string& path();
    /// The range check applied to every saved number read from the file (the game's key table).
    static void SetRangeCheck(PrefsRangeFn fn);

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    /// Setters return true when the value reached the file; false leaves it in memory for a retry.
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static std::optional<Type> TypeOf(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    /// Retries pending writes and checkpoints the write-ahead log into the database file.
    static bool Save();
    /// Counts the writes, deletes and checkpoints that reached the database since start: the
    /// browser build copies its files to the browser's storage when it changes.
    static uint64_t commitCount();
    /// Every stored key with its type, in key order.
    static void ForEach(const std::function<void(const std::string&, Type)>& fn);
};

} // namespace engine
