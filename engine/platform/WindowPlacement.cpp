/*
 * Loads, saves and repairs a window's remembered geometry. Load takes a file as a whole or not at
 * all: one missing or out-of-range number rejects it. It knows nothing of the displays, so a
 * loaded placement still has to pass through FitTo, which changes size and position in place.
 */
#include "engine/platform/WindowPlacement.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {
constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;
constexpr int kMaxCoordinate = 1 << 20;
// Enough of the title bar to grab the window with.
constexpr int kGrip = 48;

// Needs kGrip pixels across and one row of the top kGrip rows. On a display spanning x 0 to 1920,
// a 540 wide window at x 1872 shows 48 and passes; at 1873 it shows 47 and fails.
bool Overlap(const WindowPlacement& p, const WindowPlacement::Area& a) {
    const int left = std::max(p.x, a.x), right = std::min(p.x + p.width, a.x + a.width);
    const int top = std::max(p.y, a.y), bottom = std::min(p.y + kGrip, a.y + a.height);
    return right - left >= kGrip && bottom > top;
}
} // namespace

std::optional<WindowPlacement> WindowPlacement::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    // Broken JSON gives a discarded value here, not an exception; is_object() is tested first
    // below and turns it away before any key lookup.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    WindowPlacement p;
    const auto number = [&](const char* key, int& out, int lo, int hi) {
        if (!j.contains(key) || !j[key].is_number_integer()) return false;
        const auto v = j[key].get<long long>();
        if (v < lo || v > hi) return false;
        out = static_cast<int>(v);
        return true;
    };
    const auto flag = [&](const char* key, bool& out) {
        if (!j.contains(key)) return true; // older files
        if (!j[key].is_boolean()) return false;
        out = j[key].get<bool>();
        return true;
    };
    if (!j.is_object() || !number("x", p.x, -kMaxCoordinate, kMaxCoordinate) ||
        !number("y", p.y, -kMaxCoordinate, kMaxCoordinate) || !number("width", p.width, kMinSide, kMaxSide) ||
        !number("height", p.height, kMinSide, kMaxSide) || !flag("fullscreen", p.fullscreen) ||
        !flag("maximized", p.maximized)) {
        Log::Warning("window: {} is not a window placement; the window opens at its default place", path);
        return std::nullopt;
    }
    return p;
}

bool WindowPlacement::Save(const std::string& path) const {
    const nlohmann::json j = {{"x", x},           {"y", y},
                              {"width", width},   {"height", height},
                              {"fullscreen", fullscreen}, {"maximized", maximized}};
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << j.dump() << '\n';
        if (!out.flush()) {
            Log::Warning("window: could not write {}", tmp);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        // Logged before remove() overwrites the reason in `ec`.
        Log::Warning("window: could not replace {}: {}", path, ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

bool WindowPlacement::FitTo(const std::vector<Area>& displays) {
    if (displays.empty()) return true;
    const Area* home = nullptr;
    for (const Area& a : displays)
        if (Overlap(*this, a)) {
            home = &a;
            break;
        }
    const bool stays = home != nullptr;
    if (!home) home = &displays.front();
    // The inner max keeps clamp's upper bound from dropping below its lower one on a tiny display.
    // A window that stays may shrink too.
    width = std::clamp(width, kMinSide, std::max(kMinSide, home->width));
    height = std::clamp(height, kMinSide, std::max(kMinSide, home->height));
    if (!stays) {
        // Centres the size already shrunk: 540 x 960 on a 1920 x 1080 display at the origin lands
        // at (690, 60).
        x = home->x + (home->width - width) / 2;
        y = home->y + (home->height - height) / 2;
    }
    return stays;
}

} // namespace engine
