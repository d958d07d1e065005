#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3_stmt;
struct sqlite3_value;

namespace engine {

/// A saved value as the store keeps it in memory: the index is the stored type code
/// (0 int, 1 float, 2 string).
using PrefsValue = std::variant<int, float, std::string>;

/// Allowed range of a saved number; keys without one may hold any 32-bit int or finite float.
struct PrefsRange {
    double lo = 0;
    double hi = 0;
};
using PrefsRangeFn = std::optional<PrefsRange> (*)(std::string_view key);

/// Turns one stored row into a value and back. Rows come from a file that anything may have
/// written, so decoding checks the storage class, the range of the game's types and the range the
/// game gives the key; a row that does not fit is refused with the reason (the caller logs it and
/// the key reads as its default).
class PrefsCodec {
public:
    static std::optional<PrefsValue> Decode(std::string_view key, long long type, sqlite3_value* value,
                                            PrefsRangeFn range, std::string& why);
    /// Binds the type code at `typeParam` and the value at `typeParam + 1`. Strings keep their length,
    /// so an embedded NUL survives.
    static void Bind(sqlite3_stmt* stmt, int typeParam, const PrefsValue& value);
};

} // namespace engine
