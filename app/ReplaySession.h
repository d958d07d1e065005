#pragma once
#include "app/AppOptions.h"

/// The replay steps of main(): `--replay` reads its file and takes the run's options from it,
/// `--record` and `--replay` join the frame loop once the saved state and input are up, and both
/// settle after the loop (the recording's end line, the replay's verdict).
class ReplaySession {
public:
    /// Before anything starts. With --replay reads and checks the file (a bad one prints why and
    /// returns 2) and sets the seed, screen, scene, bot and saved-state file from it. -1: go on.
    static int Load(AppOptions& opt);
    /// Whether advertisements draw as the game's own overlay: as recorded when replaying.
    static bool OverlayAds(bool wanted);
    /// Once the saved state is open and Input installed. False when the recording cannot be written.
    static bool Begin(const AppOptions& opt, bool overlayAds);
    /// After the loop: closes the recording; a replay returns its verdict (3 on divergence) when `rc` is 0.
    static int End(int rc, int framesRun);
};
