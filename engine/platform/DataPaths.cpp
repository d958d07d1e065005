/*
 * Picks the data folder on first use and remembers it; setting an empty override brings the
 * environment lookup back.
 */
#include "engine/platform/DataPaths.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {
std::string g_dir;
}

const std::string& DataPaths::UserDataDir() {
    if (g_dir.empty()) {
        std::filesystem::path base;
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
        else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / ".local/share";
        else base = std::filesystem::temp_directory_path();
        g_dir = (base / "nimbrel").string();
    }
    // Runs on every call, so a folder deleted meanwhile returns; a failure stays in ec and the
    // path is still returned.
    std::error_code ec;
    std::filesystem::create_directories(g_dir, ec);
    return g_dir;
}

void DataPaths::SetUserDataDir(const std::string& dir) { g_dir = dir; }

std::string DataPaths::DefaultPrefsPath() { return UserDataDir() + "/prefs.db"; }

} // namespace engine
