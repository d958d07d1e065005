#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The typed key-value store of saved state, on SQLite. Every write is its own committed
/// transaction in WAL mode, so a killed process loses nothing written before. Each value keeps its
/// type: reading a key as another type returns the default. Main thread only.
class Prefs {
public:
    enum class Type { Int, Float, String };

    /// Opens (creating when missing). A file that is not a readable database is moved aside as
    /// "<path>.corrupt-<time>" with a logged error and a fresh store starts. A file in use by another
    /// running copy is left alone: this run keeps its values in memory only. Returns true when the
    /// store is the file at `path`.
    static bool Open(const std::string& path);
    static void Close();
    static bool isOpen();
    /// False when this run fell back to memory.
    static bool isPersistent();
    static const std::string& path();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static std::optional<Type> TypeOf(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Checkpoints the write-ahead log into the database file.
    static void Save();
    /// Every stored key with its type, in key order.
    static void ForEach(const std::function<void(const std::string&, Type)>& fn);
};

} // namespace engine
