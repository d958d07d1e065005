/*
 * Drives a run from a recording and judges whether it came out the same. Start hands the recording
 * to the one player, puts its saved state in and hooks the player into the frame clock and the
 * frame loop. The clock callback, OnInput and OnEndOfFrame then walk the recorded lists with
 * cursors that only move forward, which relies on the lists being in frame order. A mismatch is
 * kept in divergence_ and ends the run; Verdict turns it into the exit code and must come before
 * Stop, which destroys the player.
 */
#include "app/ReplayPlayer.h"

#include "app/BuildInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

#include <cstdio>
#include <memory>

namespace {
std::unique_ptr<ReplayPlayer> g_player;
}

ReplayPlayer* ReplayPlayer::Start(ReplayFile file, bool headless) {
    if (g_player) return nullptr;
    g_player.reset(new ReplayPlayer());
    ReplayPlayer* p = g_player.get();
    p->file_ = std::move(file);
    p->headless_ = headless;
    ReplayFile::RestorePrefs(p->file_.header.prefs);
    if (headless) engine::Screen::SetHeadlessSize(p->file_.header.width, p->file_.header.height);
    engine::Input::SetLiveInput(false);
    // Every frame runs with the recorded length: a window's measured ones, or the fixed headless step.
    engine::Application::SetFrameClock([p](float& dt, double& real) {
        // The clock is asked before the frame counter moves on, so the entry wanted is one ahead:
        // with the counter at 41, the length recorded for frame 42. A windowed recording with no
        // entry for that frame leaves dt and real as they came in.
        const int frame = engine::Time::frameCount() + 1;
        const auto& clock = p->file_.clock;
        while (p->nextClock_ < clock.size() && clock[p->nextClock_].frame < frame) ++p->nextClock_;
        if (p->nextClock_ < clock.size() && clock[p->nextClock_].frame == frame) {
            dt = clock[p->nextClock_].unscaledDelta;
            real = clock[p->nextClock_].realtime;
        } else if (!p->file_.header.windowed) {
            dt = engine::Application::def().fixedFrameDelta;
            real = static_cast<double>(engine::Time::unscaledTime()) + dt;
        }
    });
    engine::Application::AddSystem(p);
    const ReplayFile::Header& h = p->file_.header;
    if (h.commit != BuildInfo::Commit())
        engine::Log::Warning("replay: recorded by commit {}; this build is {}: checking that it still matches", h.commit,
                             BuildInfo::Commit());
    engine::Log::Info("replaying {} frames (seed {}, {} events)", p->file_.endFrame, h.seed, p->file_.events.size());
    return p;
}

void ReplayPlayer::Stop() {
    if (!g_player) return;
    // The callback holds a raw pointer to the player, so it is taken out before the player is
    // destroyed; the same goes for the system entry.
    engine::Application::SetFrameClock(nullptr);
    engine::Application::RemoveSystem(g_player.get());
    engine::Input::SetLiveInput(true);
    g_player.reset();
}

ReplayPlayer* ReplayPlayer::Current() { return g_player.get(); }

void ReplayPlayer::OnInput() {
    const int frame = engine::Time::frameCount();
    // Sizes go in before events, so input recorded in the frame of a resize meets the new size.
    // Entries from earlier frames are taken too, so none can block the list.
    while (nextScreen_ < file_.screens.size() && file_.screens[nextScreen_].frame <= frame) {
        if (headless_) engine::Screen::SetHeadlessSize(file_.screens[nextScreen_].width, file_.screens[nextScreen_].height);
        ++nextScreen_;
    }
    while (nextEvent_ < file_.events.size() && file_.events[nextEvent_].frame <= frame)
        engine::Input::HandleEvent(file_.events[nextEvent_++].event);
}

void ReplayPlayer::OnEndOfFrame() {
    if (!divergence_.empty()) return;
    const int frame = engine::Time::frameCount();
    while (nextCheck_ < file_.checks.size() && file_.checks[nextCheck_].frame < frame) ++nextCheck_;
    // The digest is worked out only in a frame that has a check: with checks at 60 and 120, frame
    // 61 moves the cursor to 120 and compares nothing.
    if (nextCheck_ < file_.checks.size() && file_.checks[nextCheck_].frame == frame &&
        file_.checks[nextCheck_].digest != ReplayFile::SimulationDigest()) {
        Diverge("the game state differs at frame " + std::to_string(frame));
        return;
    }
    if (frame >= file_.endFrame) engine::Application::Quit();
}

void ReplayPlayer::Diverge(const std::string& what) {
    divergence_ = what;
    engine::Application::Quit();
}

int ReplayPlayer::Verdict(int framesRun) {
    const int frame = engine::Time::frameCount();
    // A divergence found during the loop is kept, since it also ended the run early and the frame
    // test would hide it. The frame is tested before the digests because states from different
    // frames cannot be compared.
    if (divergence_.empty()) {
        if (frame != file_.endFrame)
            divergence_ = "the run ended at frame " + std::to_string(frame) + ", the recording at frame " +
                          std::to_string(file_.endFrame);
        else if (file_.crashed)
            divergence_ = "the recorded run crashed at frame " + std::to_string(frame) + "; this one did not";
        else if (file_.endDigest != ReplayFile::SimulationDigest())
            divergence_ = "the game state differs at the end (frame " + std::to_string(frame) + ")";
        else if (file_.endPrefs != ReplayFile::PrefsDigest())
            divergence_ = "the saved state differs at the end (frame " + std::to_string(frame) + ")";
    }
    if (divergence_.empty()) {
        engine::Log::Info("replay: {} frames ended as recorded", framesRun);
        return 0;
    }
    const std::string& commit = file_.header.commit;
    const bool otherBuild = commit != BuildInfo::Commit();
    std::fprintf(stderr, "nimbrel: --replay: %s%s (recorded by commit %s, this build is %s)\n", divergence_.c_str(),
                 otherBuild ? ": this build no longer matches the recording" : "", commit.c_str(), BuildInfo::Commit());
    engine::Log::Error("replay diverged: {}", divergence_);
    return 3;
}
