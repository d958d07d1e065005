#pragma once
#include <nlohmann/json.hpp>

#include <SDL_events.h>

#include <cstdint>
#include <string>
#include <vector>

/// A recorded run (`--record`, `--replay`): JSON lines. The first line is the header (format,
/// version and commit of the build, seed, screen, what the run was told to do and the saved state
/// it started from); then, stamped with their frame, the input events as Input applied them
/// (device and injector alike), the frame clock of windowed runs, screen size changes and a digest
/// of the simulation every 60 frames; the last line says how the run ended. A file without that
/// last line was cut short and is refused.
struct ReplayFile {
    static constexpr int kFormat = 1;
    static constexpr int kCheckEvery = 60;

    struct Header {
        std::string version;
        std::string commit;
        uint64_t seed = 0;
        bool windowed = false; ///< frames carry their own clock
        int width = 0;         ///< Screen pixels at the start
        int height = 0;
        std::string scene;
        int autoplay = 0;
        bool overlayAds = false;
        nlohmann::json prefs = nlohmann::json::array(); ///< [key, "int"|"float"|"string", value]
    };
    struct Event {
        int frame;
        SDL_Event event;
    };
    struct Clock {
        int frame;
        float unscaledDelta;
        double realtime;
    };
    struct Screen {
        int frame, width, height;
    };
    struct Check {
        int frame;
        uint64_t digest;
    };

    Header header;
    std::vector<Event> events;
    std::vector<Clock> clock;
    std::vector<Screen> screens;
    std::vector<Check> checks;
    int endFrame = 0;
    bool crashed = false;      ///< the recorded run died of a fatal signal at endFrame
    std::string endPrefs;      ///< digest of the saved state at the end
    uint64_t endDigest = 0;

    /// Reads and checks a whole file. False with `error` naming what is wrong (missing, not a
    /// replay, another format or version, a damaged line, cut short).
    static bool Read(const std::string& path, ReplayFile& out, std::string& error);

    static std::string HeaderLine(const Header& h);
    /// One event as a line, or empty for events a replay does not need (device hot-plugging, ...).
    static std::string EventLine(int frame, const SDL_Event& e);
    /// The event of a parsed line; false when its fields are missing or out of range.
    static bool ParseEvent(const nlohmann::json& j, SDL_Event& e);

    /// The saved state as header entries, and a digest of it (order-independent of the cache).
    static nlohmann::json SnapshotPrefs();
    static void RestorePrefs(const nlohmann::json& entries);
    static std::string PrefsDigest();
    /// The simulation's fingerprint: the random generator's state, the frame and the live objects.
    static uint64_t SimulationDigest();
};
