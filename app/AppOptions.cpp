/*
 * Turns argv into the fields of AppOptions and refuses bad input with a message and exit code 2.
 * Parse lets the CLI library fill flags and plain text fields directly, while numbers and the size
 * first land in local strings, so that ParseWhole can judge them by its own strict rules. Range
 * and path checks follow in a fixed order, and the first one to fail ends the parse. Fields filled
 * before that point keep their new values, so after a false result the object should not be used
 * as settings.
 */
#include "app/AppOptions.h"

#include "app/BuildInfo.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace {
// Checks happen here, before anything is opened, with messages that fit one line.
bool Fail(std::FILE* out, int& exitCode, const std::string& message) {
    // The message is passed as an argument, not as the format, so a percent sign typed by the user
    // prints as it is.
    std::fprintf(out, "nimbrel: %s\n", message.c_str());
    exitCode = 2;
    // False in every case, so a caller can print, set the code and leave with a single `return
    // Fail(...)`.
    return false;
}

// Plain decimal digits only: no sign, no spaces, no exponent; false when above `max`.
bool ParseWhole(const std::string& text, unsigned long long max, unsigned long long& out) {
    // The largest 64-bit value has 20 digits, so longer text cannot fit. Leading zeros count
    // towards the 20.
    if (text.empty() || text.size() > 20) return false;
    unsigned long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const unsigned d = static_cast<unsigned>(c - '0');
        // Tests before multiplying, so `v` cannot wrap. With max 8192 and "8193", v is 819 and d
        // is 3: (8192 - 3) / 10 is 818, and 819 is above it, so the text is refused. For "8192"
        // the limit is 819 and it passes. `max` must be at least 9, or `max - d` would wrap below
        // zero.
        if (v > (max - d) / 10) return false;
        v = v * 10 + d;
    }
    // `out` is written only on success; a refused text leaves the caller's value as it was.
    out = v;
    return true;
}

// Prepares user text for an error line: it is cut to 40 bytes plus dots, and control bytes such as
// a newline become '?', so the text cannot break the line.
std::string Quoted(const std::string& s) {
    std::string shown = s.size() > 40 ? s.substr(0, 40) + "..." : s;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return "\"" + shown + "\"";
}

// The folder part of a path, by text alone: "a.db" gives ".", "/a.db" gives "/" and "/x/a.db"
// gives "/x".
std::string Parent(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The saved state must be a regular file or not exist yet, in a folder (or a path that can become one).
bool CheckPrefsPath(const std::string& path, std::string& why) {
    // The comma expression sets `why` and then returns false; the other checks here use the same
    // form.
    if (path.empty()) return why = "--prefs: the path is empty", false;
    if (path.back() == '/') return why = "--prefs: " + Quoted(path) + " names a folder, not a file", false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode)) return true;
        why = "--prefs: " + Quoted(path) + (S_ISDIR(st.st_mode) ? " is a folder" : " is not a regular file");
        return false;
    }
    // errno still belongs to the stat call above, so no other call may be put between the two.
    if (errno != ENOENT) return true; // permissions and the like: the store reports them and runs in memory
    if (::stat(Parent(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        return why = "--prefs: " + Quoted(Parent(path)) + " is not a folder", false;
    return true;
}

// Stricter than the check for --prefs: the target's folder has to exist already. An existing file
// at the path is accepted.
bool CheckScreenshotPath(const std::string& path, std::string& why) {
    if (path.empty() || path.back() == '/') return why = "--screenshot: " + Quoted(path) + " is not a file name", false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return why = "--screenshot: " + Quoted(path) + " is a folder", false;
    if (::stat(Parent(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return why = "--screenshot: the folder " + Quoted(Parent(path)) + " does not exist", false;
    return true;
}
} // namespace

bool AppOptions::Parse(int argc, char** argv, int& exitCode) {
    CLI::App cli{"Nimbrel: a portrait arena brawler with a pet collection and an island to build."};
    cli.name("nimbrel");
    cli.set_version_flag("--version", std::string("nimbrel ") + BuildInfo::Version() + " (commit " + BuildInfo::Commit() + ")",
                         "Print the version and the commit it was built from, then exit");
    // Taken as text so that ParseWhole, not the library's number conversion, decides what counts
    // as a number.
    std::string size, seedText, autoplayText, framesText;
    cli.add_flag("--headless", headless, "No window and no GPU; frames are simulated at 1/60 s as fast as possible");
    cli.add_flag("--offscreen", offscreen, "Render without a display (offscreen video driver)");
    cli.add_flag("--stats", stats, "Show frame time, draw calls and memory in a corner (F3 toggles it)");
    cli.add_option("--size", size, "Window size as WxH (default 540x960)");
    cli.add_option("--seed", seedText, "Seed of the run's random generator (0 to 18446744073709551615)");
    // The option pointers for --prefs and --screenshot are kept because they later tell whether
    // the option was given, which an empty string could not.
    auto* prefsOpt = cli.add_option("--prefs", prefsPath, "Saved-state database (default $XDG_DATA_HOME/nimbrel/prefs.db)");
    cli.add_option("--autoplay", autoplayText, "Let the bot play this many levels (1 to 100000), then exit");
    cli.add_option("--frames", framesText, "Run this many frames, then exit");
    auto* shotOpt = cli.add_option("--screenshot", screenshot, "Write the last frame as a PNG to this file");
    cli.add_option("--scene", scene, "Scene to start in instead of \"Startup\"");
    cli.add_option("--record", record, "Record the run (seed, saved state, input) to this file");
    cli.add_option("--replay", replay, "Play back a run recorded with --record (headless or in a window)");
    cli.add_option("--log-level", logLevel, "debug, info, warning, error or off");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) { // --help, --version
        // Has to be caught before ParseError, its base class, or --help would be reported as a bad
        // option. `exit` prints the text and returns the code.
        exitCode = cli.exit(e);
        return false;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        if (what.size() > 120) what = what.substr(0, 120) + "...";
        return Fail(errors, exitCode, what + "\nRun with --help for the options.");
    }
    // "warn" is accepted as a short form of "warning". The default "info" goes through the same
    // test.
    static const char* kLevels[] = {"debug", "info", "warning", "warn", "error", "off"};
    bool levelOk = false;
    for (const char* l : kLevels) levelOk = levelOk || logLevel == l;
    if (!levelOk) return Fail(errors, exitCode, "--log-level: " + Quoted(logLevel) + " is not debug, info, warning, error or off");
    unsigned long long v = 0;
    // Asking for the count as well sends an empty `--seed ""` to ParseWhole, which refuses it,
    // instead of passing it over.
    if (!seedText.empty() || cli.count("--seed")) {
        if (!ParseWhole(seedText, UINT64_MAX, v))
            return Fail(errors, exitCode, "--seed: " + Quoted(seedText) + " is not a whole number from 0 to 18446744073709551615");
        // Held in an optional, since 0 is a valid seed and could not also mean that none was
        // given.
        seed = v;
    }
    if (cli.count("--autoplay")) {
        // 0 is refused because it is the field's value when the option is absent. The upper limit
        // also keeps the cast to int in range.
        if (!ParseWhole(autoplayText, kMaxAutoplayLevels, v) || v == 0)
            return Fail(errors, exitCode, "--autoplay: " + Quoted(autoplayText) + " is not a whole number from 1 to " +
                                      std::to_string(kMaxAutoplayLevels));
        autoplayLevels = static_cast<int>(v);
    }
    if (cli.count("--frames")) {
        // 0 is a valid count here; the field's default of -1 marks the option as absent.
        if (!ParseWhole(framesText, INT32_MAX, v))
            return Fail(errors, exitCode, "--frames: " + Quoted(framesText) + " is not a whole number from 0 to 2147483647");
        frames = static_cast<int>(v);
    }
    if (cli.count("--size")) {
        // Splits at the first 'x': "540x960" gives "540" and "960". In "540x960x2" the second part
        // is "960x2", which ParseWhole refuses, as it does the empty part of "x960".
        const size_t x = size.find('x');
        unsigned long long w = 0, h = 0;
        if (x == std::string::npos || !ParseWhole(size.substr(0, x), 8192, w) || !ParseWhole(size.substr(x + 1), 8192, h) ||
            w < 64 || h < 64)
            return Fail(errors, exitCode, "--size: " + Quoted(size) + " is not WxH with sides from 64 to 8192");
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        sizeGiven = true;
    }
    if (headless && offscreen) return Fail(errors, exitCode, "--headless and --offscreen exclude each other");
    std::string why;
    // Runs only when --prefs was given, so the empty default path is not reported as an error.
    if (*prefsOpt && !CheckPrefsPath(prefsPath, why)) return Fail(errors, exitCode, why);
    if (*shotOpt) {
        if (headless) return Fail(errors, exitCode, "--screenshot needs rendering; use --offscreen or a window, not --headless");
        if (!CheckScreenshotPath(screenshot, why)) return Fail(errors, exitCode, why);
    }
    if (cli.count("--scene") && scene.empty()) return Fail(errors, exitCode, "--scene: the name is empty");
    if (!replay.empty()) {
        // A replay's run is the recorded one: what it played comes from the file.
        for (const char* own : {"--record", "--seed", "--autoplay", "--scene", "--frames", "--size"}) {
            // `count` throws for a name that was not registered, so each name in this list must
            // match an option added above. --prefs is not in the list and may be combined with
            // --replay.
            if (cli.count(own) > 0)
                return Fail(errors, exitCode, std::string("--replay plays the recorded run; ") + own + " cannot be changed");
        }
    }
    exitCode = 0;
    return true;
}
