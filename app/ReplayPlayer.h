#pragma once
#include "app/ReplayFile.h"
#include "engine/core/Application.h"

#include <string>

/// `--replay FILE`: plays a ReplayFile back. Live input is switched off (the window's devices and
/// the injector, so the bot only watches and reports), the recorded events are applied in the
/// frames they were recorded in, windowed recordings run their frames at the recorded lengths, and
/// the simulation's digest is compared every 60 frames. The first difference stops the run with a
/// message naming the frame and both builds, instead of playing on diverged.
class ReplayPlayer : public engine::EngineSystem {
public:
    /// Resets the open saved state to the recording's start, sets the screen and joins the loop.
    static ReplayPlayer* Start(ReplayFile file, bool headless);
    static void Stop();
    static ReplayPlayer* Current();

    const ReplayFile& file() const { return file_; }
    /// After the loop: 0 when the run ended in the recorded frame with the recorded saved state;
    /// else 3, with what differed on stderr.
    int Verdict(int framesRun);

    void OnInput() override;
    void OnEndOfFrame() override;

private:
    ReplayPlayer() = default;
    void Diverge(const std::string& what);

    ReplayFile file_;
    bool headless_ = true;
    size_t nextEvent_ = 0;
    size_t nextClock_ = 0;
    size_t nextScreen_ = 0;
    size_t nextCheck_ = 0;
    std::string divergence_;
};
