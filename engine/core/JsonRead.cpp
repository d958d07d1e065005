/*
 * Reads numbers out of JSON values and throws a runtime_error when the kind or range is wrong.
 * Both Int overloads share one template, and Float checks the record and looks up the member
 * before FloatValue checks the value.
 */
#include "engine/core/JsonRead.h"

#include "engine/core/Log.h"

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
template <typename J> int ReadInt(const J& j, const char* key, long long lo, long long hi, int fallback) {
    if (!j.is_object()) throw std::runtime_error("a record must be a JSON object");
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    bool ok = it->is_number_integer();
    // Unsigned values are compared as unsigned first, since one above the long long maximum would
    // turn negative if read as signed. The `hi >= 0` test comes before the cast because a bound of
    // -1 would otherwise become a huge limit.
    if (ok && it->is_number_unsigned()) {
        const unsigned long long u = it->template get<unsigned long long>();
        ok = hi >= 0 && u <= static_cast<unsigned long long>(hi) && static_cast<long long>(u) >= lo;
    }
    else if (ok) ok = it->template get<long long>() >= lo && it->template get<long long>() <= hi;
    if (!ok) throw std::runtime_error(fmt::format("\"{}\" must be a whole number from {} to {}", key, lo, hi));
    // The range check is what makes this narrowing lossless, so `lo` and `hi` must themselves fit
    // in an int.
    return static_cast<int>(it->template get<long long>());
}
} // namespace

int JsonRead::Int(const nlohmann::json& j, const char* key, long long lo, long long hi, int fallback) {
    return ReadInt(j, key, lo, hi, fallback);
}
int JsonRead::Int(const nlohmann::ordered_json& j, const char* key, long long lo, long long hi, int fallback) {
    return ReadInt(j, key, lo, hi, fallback);
}

float JsonRead::FloatValue(const nlohmann::json& v, const std::string& what, double lo, double hi) {
    // The finite test is needed besides the bounds, because NaN compares false with both and would
    // slip through.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi)
        throw std::runtime_error(fmt::format("{} must be a number from {} to {}", what, lo, hi));
    return v.get<float>();
}

float JsonRead::Float(const nlohmann::json& j, const char* key, double lo, double hi, float fallback) {
    if (!j.is_object()) throw std::runtime_error("a record must be a JSON object");
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    return FloatValue(*it, fmt::format("\"{}\"", key), lo, hi);
}

} // namespace engine
