#pragma once

namespace engine {

/// The size of what the game draws into, in pixels (the window's drawable, which differs from its
/// size in points on high-DPI screens). Headless runs have no window and use a virtual size, by
/// default the 1080 x 1920 portrait reference, so UI layout and hit tests still work.
class Screen {
public:
    static int width();
    static int height();
    /// The virtual size used when there is no window (tests pick their resolution with it).
    static void SetHeadlessSize(int width, int height);
    /// Window points per drawable pixel on each axis (1 headless or on a normal screen).
    static float pointsPerPixelX();
    static float pointsPerPixelY();
};

} // namespace engine
