/*
 * Converts between a stored row and the typed value kept in memory. Decode branches on the row's
 * type code, then checks the storage class SQLite reports, the limits of the C++ type and the
 * range for the key, and either returns a value or fills `why`. Bind goes the other way and writes
 * the variant's index as the type code, so reordering the alternatives of PrefsValue would change
 * the meaning of existing files.
 */
#include "engine/platform/PrefsCodec.h"

#include "engine/core/Log.h"
#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace engine {

namespace {
const char* ClassName(int c) {
    switch (c) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real number";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    default: return "null";
    }
}

// Whole numbers print without an exponent: "outside 0 to 1000000000".
std::string Number(double v) {
    // Below 9e15, just under 2^53, each whole double converts to long long exactly. NaN and
    // infinity fail the first test, so they do not reach the cast.
    if (std::fabs(v) < 9e15 && v == std::floor(v)) return fmt::format("{}", static_cast<long long>(v));
    return fmt::format("{}", v);
}

bool InRange(std::string_view key, double v, PrefsRangeFn range, std::string& why) {
    // Both ends are inclusive: with 0 to 1, a 1 passes and 1.5 is refused.
    if (!range) return true;
    const std::optional<PrefsRange> r = range(key);
    if (!r || (v >= r->lo && v <= r->hi)) return true;
    why = "holds " + Number(v) + ", outside " + Number(r->lo) + " to " + Number(r->hi);
    return false;
}
} // namespace

std::optional<PrefsValue> PrefsCodec::Decode(std::string_view key, long long type, sqlite3_value* value,
                                             PrefsRangeFn range, std::string& why) {
    const int storage = sqlite3_value_type(value);
    switch (type) {
    case 0: {
        if (storage != SQLITE_INTEGER) {
            why = fmt::format("is an integer key holding {}", ClassName(storage));
            return std::nullopt;
        }
        const sqlite3_int64 v = sqlite3_value_int64(value);
        // Compared in 64 bits before narrowing, as 2147483648 would not survive the cast to int.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            why = fmt::format("holds {}, beyond a 32-bit integer", v);
            return std::nullopt;
        }
        if (!InRange(key, static_cast<double>(v), range, why)) return std::nullopt;
        return PrefsValue(std::in_place_index<0>, static_cast<int>(v));
    }
    case 1: {
        // Integers are accepted too, because SQLite can store a whole real such as 2.0 as an
        // integer, depending on column affinity.
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) {
            why = fmt::format("is a number key holding {}", ClassName(storage));
            return std::nullopt;
        }
        const double v = sqlite3_value_double(value);
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
            why = fmt::format("holds {}, beyond a finite 32-bit number", v);
            return std::nullopt;
        }
        if (!InRange(key, v, range, why)) return std::nullopt;
        return PrefsValue(std::in_place_index<1>, static_cast<float>(v));
    }
    case 2: {
        if (storage != SQLITE_TEXT) {
            why = fmt::format("is a text key holding {}", ClassName(storage));
            return std::nullopt;
        }
        const unsigned char* t = sqlite3_value_text(value);
        // Asked for after the text, so the count belongs to the UTF-8 form just fetched.
        const int n = sqlite3_value_bytes(value);
        return PrefsValue(std::in_place_index<2>, std::string(t ? reinterpret_cast<const char*>(t) : "",
                                                              t ? static_cast<size_t>(n) : 0));
    }
    default: why = fmt::format("has the unknown type code {}", type); return std::nullopt;
    }
}

void PrefsCodec::Bind(sqlite3_stmt* stmt, int typeParam, const PrefsValue& v) {
    sqlite3_bind_int(stmt, typeParam, static_cast<int>(v.index()));
    if (auto* i = std::get_if<int>(&v)) sqlite3_bind_int64(stmt, typeParam + 1, *i);
    else if (auto* f = std::get_if<float>(&v)) sqlite3_bind_double(stmt, typeParam + 1, *f);
    else {
        const auto& s = std::get<std::string>(v);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so `v` may go away before the statement
        // runs.
        sqlite3_bind_text64(stmt, typeParam + 1, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
}

} // namespace engine
