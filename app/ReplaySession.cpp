/*
 * Ties recording and replaying to the steps of main(). Load runs first and parks the parsed
 * recording in g_file, because the saved state it restores is not open yet; OverlayAds reads it
 * there, and Begin moves it into the player. End settles both after the loop.
 */
#include "app/ReplaySession.h"

#include "app/BuildInfo.h"
#include "app/CrashReport.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/Window.h"

#include <cstdio>
#include <filesystem>
#include <optional>

namespace {
std::optional<ReplayFile> g_file;
}

int ReplaySession::Load(AppOptions& opt) {
    if (opt.replay.empty()) return -1;
    ReplayFile file;
    std::string why;
    if (!ReplayFile::Read(opt.replay, file, why)) {
        // "FILE" is empty, "FILE" was cut short ..., "FILE": line 7 is damaged
        std::fprintf(stderr, "nimbrel: --replay: \"%s\"%s%s\n", opt.replay.c_str(), why.rfind("line", 0) == 0 ? ": " : " ",
                     why.c_str());
        return 2;
    }
    const ReplayFile::Header& h = file.header;
    opt.seed = h.seed;
    opt.scene = h.scene;
    opt.autoplayLevels = h.autoplay;
    opt.width = h.width;
    opt.height = h.height;
    opt.sizeGiven = true;
    // The replay starts from the recorded saved state: never over the player's own.
    if (opt.prefsPath.empty()) {
        // The replay gets a file of its own, emptied of what an earlier replay left. The two
        // suffixes are SQLite's side files, which belong to the old database and must go with it.
        // The error code keeps a failed removal from throwing.
        opt.prefsPath = engine::DataPaths::UserDataDir() + "/replay.db";
        std::error_code ec;
        for (const char* tail : {"", "-wal", "-shm"}) std::filesystem::remove(opt.prefsPath + tail, ec);
    }
    g_file = std::move(file);
    return -1;
}

bool ReplaySession::OverlayAds(bool wanted) { return g_file ? g_file->header.overlayAds : wanted; }

bool ReplaySession::Begin(const AppOptions& opt, bool overlayAds) {
    // A loaded replay wins: opt.record is not looked at then.
    if (g_file) {
        ReplayPlayer::Start(std::move(*g_file), opt.headless);
        g_file.reset();
        return true;
    }
    if (opt.record.empty()) return true;
    ReplayFile::Header h;
    h.version = BuildInfo::Version();
    h.commit = BuildInfo::Commit();
    h.seed = engine::Random::seed();
    h.windowed = engine::Window::Get() != nullptr;
    h.width = engine::Screen::width();
    h.height = engine::Screen::height();
    h.scene = opt.scene.empty() ? "Startup" : opt.scene;
    h.autoplay = opt.autoplayLevels;
    h.overlayAds = overlayAds;
    h.prefs = ReplayFile::SnapshotPrefs();
    ReplayRecorder* r = ReplayRecorder::Start(opt.record, h);
    if (r) CrashReport::SetRecording(r->path(), r->fd());
    return r != nullptr;
}

int ReplaySession::End(int rc, int framesRun) {
    ReplayRecorder::Finish();
    if (ReplayPlayer* p = ReplayPlayer::Current()) {
        // The verdict needs the player, so Stop comes after it. An earlier failure keeps its code:
        // with rc 1 from an exception, a verdict of 3 is printed but 1 is returned.
        const int verdict = p->Verdict(framesRun);
        ReplayPlayer::Stop();
        if (rc == 0) rc = verdict;
    }
    return rc;
}
