#pragma once
#include <string>

namespace engine {

/// Where the game keeps its files: $XDG_DATA_HOME/nimbrel, else ~/.local/share/nimbrel.
class DataPaths {
public:
    /// The user's data folder, created when missing. An override (tests, --prefs folder) wins.
    static const std::string& UserDataDir();
    static void SetUserDataDir(const std::string& dir);
    /// Default saved-state file inside the data folder.
    static std::string DefaultPrefsPath();
};

} // namespace engine
