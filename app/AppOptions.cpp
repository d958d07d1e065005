#include "app/AppOptions.h"

#include "app/BuildInfo.h"

#include <CLI/CLI.hpp>

#include <cstdio>

bool AppOptions::Parse(int argc, char** argv, int& exitCode) {
    CLI::App cli{"Nimbrel: a portrait arena brawler with a pet collection and an island to build."};
    cli.name("nimbrel");
    cli.set_version_flag("--version", std::string("nimbrel ") + BuildInfo::Version() + " (commit " + BuildInfo::Commit() + ")",
                         "Print the version and the commit it was built from, then exit");
    std::string size;
    uint64_t seedValue = 0;
    cli.add_flag("--headless", headless, "No window and no GPU; frames are simulated at 1/60 s as fast as possible");
    cli.add_flag("--offscreen", offscreen, "Render without a display (offscreen video driver)");
    cli.add_option("--size", size, "Window size as WxH (default 540x960)");
    auto* seedOpt = cli.add_option("--seed", seedValue, "Seed of the run's random generator");
    cli.add_option("--prefs", prefsPath, "Saved-state database (default $XDG_DATA_HOME/nimbrel/prefs.db)");
    cli.add_option("--autoplay", autoplayLevels, "Let the bot play this many levels, then exit")
        ->check(CLI::PositiveNumber);
    cli.add_option("--frames", frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", screenshot, "Write the last frame as a PNG to this file");
    cli.add_option("--scene", scene, "Scene to start in instead of \"Startup\"");
    cli.add_option("--record", record, "Record the run (seed, saved state, input) to this file");
    cli.add_option("--replay", replay, "Play back a run recorded with --record (headless or in a window)");
    cli.add_option("--log-level", logLevel, "debug, info, warning, error or off")
        ->check(CLI::IsMember({"debug", "info", "warning", "warn", "error", "off"}));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) { // --help, --version
        exitCode = cli.exit(e);
        return false;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "nimbrel: %s\nRun with --help for the options.\n", e.what());
        exitCode = 2;
        return false;
    }
    if (!size.empty()) {
        int w = 0, h = 0;
        char tail = 0;
        if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
            std::fprintf(stderr, "nimbrel: --size: \"%s\" is not WxH with sides from 64 to 8192\n", size.c_str());
            exitCode = 2;
            return false;
        }
        width = w;
        height = h;
        sizeGiven = true;
    }
    if (headless && offscreen) {
        std::fprintf(stderr, "nimbrel: --headless and --offscreen exclude each other\n");
        exitCode = 2;
        return false;
    }
    if (!screenshot.empty() && headless) {
        std::fprintf(stderr, "nimbrel: --screenshot needs rendering; use --offscreen or a window, not --headless\n");
        exitCode = 2;
        return false;
    }
    if (!replay.empty()) {
        // A replay's run is the recorded one: what it played comes from the file.
        for (const char* own : {"--record", "--seed", "--autoplay", "--scene", "--frames", "--size"}) {
            if (cli.count(own) > 0) {
                std::fprintf(stderr, "nimbrel: --replay plays the recorded run; %s cannot be changed\n", own);
                exitCode = 2;
                return false;
            }
        }
    }
    if (*seedOpt) seed = seedValue;
    exitCode = 0;
    return true;
}
