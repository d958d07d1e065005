#pragma once
#include <functional>

namespace engine {

/// The frame loop of the browser build (defined only there). The browser owns the loop: it calls one frame per
/// animation frame (emscripten_set_main_loop), so nothing may block. Headless runs (the seeded
/// autoplay in a page) step fixed frames for a few milliseconds per timer callback instead.
/// The page's JavaScript hears of each scene as it is first drawn (Module.onScene(name, frame)),
/// and is asked to copy the saved state to the browser's storage after each frame that committed
/// some (Module.syncStorage()); Module.onFrame(frame), when the page sets it, runs after each
/// frame while its picture is still in the canvas.
class BrowserLoop {
public:
    /// Never returns: the caller's stack stays alive for the loop. When the loop ends (Quit,
    /// maxFrames or a frame that threw) `onEnd(frames, error)` runs; `error` is null unless a frame
    /// threw, and is then the exception's text.
    static void Run(std::function<void(int frames, const char* error)> onEnd);
};

} // namespace engine
