#pragma once
#include "engine/core/Application.h"
#include "engine/platform/WindowPlacement.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct WindowDef {
    /// Window size in screen points (portrait by default).
    int width = 540;
    int height = 960;
    /// Renders with SDL's offscreen video driver: no display needed.
    bool offscreen = false;
    bool vsync = true;
    bool resizable = true;
    bool highDpi = true;
    std::string title = "Nimbrel";
    /// The remembered placement (WindowPlacement): read before the window opens, written when it
    /// closes and when full screen toggles. Empty: neither (offscreen runs, tests).
    std::string placementFile;
    /// The remembered size wins over width x height (false when the command line named a size).
    bool rememberSize = true;
};

/// The SDL window and its OpenGL ES 3 context. Exists only in windowed and offscreen runs; headless
/// runs have none (Get() is null) and every user must cope with that.
/// As an engine system it pumps SDL events first thing in the frame and presents in the render phase.
class Window : public EngineSystem {
public:
    /// Creates the window and context and adds it to the frame loop. Null with a logged error on failure.
    static Window* Create(const WindowDef& def);
    /// The window, or null (headless).
    static Window* Get();
    /// Removes it from the frame loop and closes it.
    static void Destroy();

    /// Drawable size in pixels (differs from the window size on high-DPI screens).
    int width() const { return drawableWidth_; }
    int height() const { return drawableHeight_; }
    bool isOffscreen() const { return def_.offscreen; }
    SDL_Window* sdlWindow() const { return window_; }
    void SetFullscreen(bool fullscreen);
    bool isFullscreen() const { return fullscreen_; }
    /// Saves its place and hides it at once, so a player who closed the game sees it go while the
    /// shutdown (audio, saved state, objects) finishes behind it. Nothing draws to it after.
    void Hide();

    /// Every SDL event, in arrival order, goes to the listeners (input, UI). Returns an id for removal.
    using EventListener = std::function<void(const SDL_Event&)>;
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);

    /// Drawing passes run in ascending `order` when the frame is presented (3D scene 0, UI 100,
    /// full-screen overlays 200), then the buffers swap. Returns an id for removal.
    using DrawPass = std::function<void(int width, int height)>;
    int AddDrawPass(int order, DrawPass pass);
    void RemoveDrawPass(int id);

    /// Reads back the last presented frame as tightly packed RGBA rows, top row first.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h);
    /// Writes the last presented frame as a PNG; false with a logged error on failure.
    bool SaveScreenshot(const std::string& pngPath);

    void OnInput() override;
    void OnRender() override;

private:
    Window() = default;
    ~Window() override;
    bool Init(const WindowDef& def);
    void Present();
    /// Applies the remembered placement to the definition before the window opens.
    void Recall(int& x, int& y);
    /// Notes the windowed geometry after a move or resize (not while full screen or maximised).
    void TrackPlacement();
    void SavePlacement();

    struct Listener {
        int id;
        EventListener fn;
    };
    struct Pass {
        int id;
        int order;
        DrawPass fn;
    };
    WindowDef def_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    bool fullscreen_ = false;
    bool hidden_ = false;
    /// The window's place before full screen, put back when leaving it (some window managers
    /// leave the full-screen size otherwise).
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
    WindowPlacement placement_;
    int nextId_ = 1;
    std::vector<Listener> listeners_;
    std::vector<Pass> passes_;
};

} // namespace engine
