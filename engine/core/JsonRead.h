#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace engine {

/// Checked reads of authored and saved JSON numbers. A member that is present but not a number
/// of the asked kind, not finite or outside [lo, hi] throws std::runtime_error naming the member,
/// before any conversion (so 1e30 never reaches an int, and 3000000000 is not read as negative).
/// An absent member returns `fallback`.
class JsonRead {
public:
    static int Int(const nlohmann::json& j, const char* key, long long lo, long long hi, int fallback);
    static int Int(const nlohmann::ordered_json& j, const char* key, long long lo, long long hi, int fallback);
    static float Float(const nlohmann::json& j, const char* key, double lo, double hi, float fallback);
    /// The same checks on a value that is not a member (array items); `what` names it.
    static float FloatValue(const nlohmann::json& v, const std::string& what, double lo, double hi);
};

} // namespace engine
