/*
 * Fills the camera settings from JSON, passing each field's current value as the fallback so that
 * a partial asset changes only the keys it names.
 */
#include "island/CameraSettings.h"

#include "engine/core/JsonRead.h"

#include <stdexcept>

namespace {
// A missing key is accepted, but a present one must be an array of exactly three: [1, 2] throws.
// Each item is read with limits of -10000 and 10000.
engine::Vec3 ReadVec3(const nlohmann::json& j, const char* key, const engine::Vec3& fallback) {
    if (!j.contains(key)) return fallback;
    const auto& v = j.at(key);
    if (!v.is_array() || v.size() != 3) throw std::runtime_error(std::string("\"") + key + "\" needs three numbers");
    const std::string what = std::string("\"") + key + "\" items";
    using engine::JsonRead;
    return {JsonRead::FloatValue(v[0], what, -1e4, 1e4), JsonRead::FloatValue(v[1], what, -1e4, 1e4),
            JsonRead::FloatValue(v[2], what, -1e4, 1e4)};
}
} // namespace

void from_json(const nlohmann::json& j, CameraSettings& s) {
    s.followDistance = engine::JsonRead::Float(j, "followDistance", 0.1, 1000.0, s.followDistance);
    s.followDirection = ReadVec3(j, "followDirection", s.followDirection);
    s.previewPosition = ReadVec3(j, "previewPosition", s.previewPosition);
    s.previewRotation = ReadVec3(j, "previewRotation", s.previewRotation);
}
