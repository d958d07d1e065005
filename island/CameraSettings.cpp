#include "island/CameraSettings.h"

namespace {
engine::Vec3 ReadVec3(const nlohmann::json& j, const char* key, const engine::Vec3& fallback) {
    if (!j.contains(key)) return fallback;
    const auto& v = j.at(key);
    if (!v.is_array() || v.size() != 3) return fallback;
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}
} // namespace

void from_json(const nlohmann::json& j, CameraSettings& s) {
    s.followDistance = j.value("followDistance", s.followDistance);
    s.followDirection = ReadVec3(j, "followDirection", s.followDirection);
    s.previewPosition = ReadVec3(j, "previewPosition", s.previewPosition);
    s.previewRotation = ReadVec3(j, "previewRotation", s.previewRotation);
}
