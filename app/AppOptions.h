#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

/// The command line of the game, parsed.
struct AppOptions {
    static constexpr int kMaxAutoplayLevels = 100000;
    bool headless = false;
    bool offscreen = false;
    bool stats = false;
    int width = 540;
    int height = 960;
    bool sizeGiven = false; ///< --size named: it wins over the remembered window size
    std::optional<uint64_t> seed;
    std::string prefsPath;
    int autoplayLevels = 0;
    int frames = -1;
    std::string screenshot;
    std::string scene;
    std::string logLevel = "info";
    std::string record; ///< --record FILE: write the run as a replay
    std::string replay; ///< --replay FILE: play a recorded run back
    /// Where the error lines go.
    std::FILE* errors = stderr;

    /// Parses and checks argv without opening anything (paths are only looked at). On --help prints
    /// the usage and sets `exitCode` to 0; on a bad option or value prints one short line and sets it
    /// to 2. Returns false when the program should exit with `exitCode`.
    bool Parse(int argc, char** argv, int& exitCode);
};
