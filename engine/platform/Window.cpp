/*
 * Owns the one SDL window with its GL context and ties it to the frame loop. OnInput drains the
 * SDL queue, acts on a few events itself and hands each one to the listeners; OnRender then runs
 * the sorted draw passes and swaps. Both drawing and read-back use the cached drawable size, which
 * is refreshed on resize, after a full screen toggle and at the end of each OnInput. Alongside
 * this, placement_ follows the windowed geometry, so that it can be saved before the window is
 * hidden or destroyed.
 */
#include "engine/platform/Window.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdlib>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

namespace {
Window* g_window = nullptr;
}

Window* Window::Create(const WindowDef& def) {
    // A repeated call ignores `def` and returns the existing window unchanged.
    if (g_window) {
        // The frame loop forgets its systems on shutdown; a later run keeps the same window.
        Application::AddSystem(g_window);
        return g_window;
    }
    auto* w = new Window();
    if (!w->Init(def)) {
        // The destructor tests each handle, so it can release an Init that stopped halfway, for
        // example with a window but no context.
        delete w;
        return nullptr;
    }
    // Set only after Init succeeded, so Get() does not hand out a half-built window.
    g_window = w;
    Application::AddSystem(w);
    return w;
}

Window* Window::Get() { return g_window; }

void Window::Destroy() {
    if (!g_window) return;
    // Taken out of the loop before the delete, or the loop would keep a dangling pointer.
    Application::RemoveSystem(g_window);
    delete g_window;
    g_window = nullptr;
}

bool Window::Init(const WindowDef& def) {
    def_ = def;
    // SDL chooses its video driver during the init call below, so the variable has to be set
    // first; the 1 replaces a value already in the environment.
    if (def.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("window: SDL video could not start: {}", SDL_GetError());
        return false;
    }
    // These attributes must precede SDL_CreateWindow and context creation, which read them to pick
    // the pixel format and the context version.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (def.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.offscreen) flags |= SDL_WINDOW_HIDDEN;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    // May replace x, y and the size in def_, which is why the window is created from def_.width
    // and def_.height and not from `def`.
    Recall(x, y);
    window_ = SDL_CreateWindow(def.title.c_str(), x, y, def_.width, def_.height, flags);
    if (!window_) {
        Log::Error("window: SDL_CreateWindow failed: {}", SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Log::Error("window: no OpenGL ES 3 context: {}", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The swap interval applies to the current context, so this follows SDL_GL_MakeCurrent.
    // Offscreen runs do not wait for a display refresh even when vsync is asked for.
    if (def.vsync && !def.offscreen) SDL_GL_SetSwapInterval(1);
    else SDL_GL_SetSwapInterval(0);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
        drawableWidth_ = def_.width;
        drawableHeight_ = def_.height;
    }
    if (!def_.placementFile.empty()) {
        // Notes the plain windowed geometry before the window is maximised or made full screen.
        // Only position and size are written, so the two flags loaded by Recall are still there
        // for the next lines.
        TrackPlacement();
        if (placement_.maximized) SDL_MaximizeWindow(window_);
        if (placement_.fullscreen) SetFullscreen(true);
    }
    Log::Info("window: {}x{} ({}), {} / {}", drawableWidth_, drawableHeight_, def.offscreen ? "offscreen" : "on screen",
              reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

// Without a saved placement x and y keep the caller's centred position, and placement_ starts from
// the defined size.
void Window::Recall(int& x, int& y) {
    if (def_.placementFile.empty()) return;
    placement_ = WindowPlacement{};
    placement_.width = def_.width;
    placement_.height = def_.height;
    const std::optional<WindowPlacement> saved = WindowPlacement::Load(def_.placementFile);
    if (!saved) return;
    placement_ = *saved;
    // The position is still remembered here; only the size comes from the definition. A saved
    // 800x900 window asked for as 540x960 opens at its old place with 540x960.
    if (!def_.rememberSize) {
        placement_.width = def_.width;
        placement_.height = def_.height;
    }
    std::vector<WindowPlacement::Area> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
    }
    // The coordinates are read from placement_ whatever FitTo returns, so FitTo must leave usable
    // ones there when it reports false.
    if (!placement_.FitTo(displays)) Log::Info("window: the remembered place is off every display; centred instead");
    x = placement_.x;
    y = placement_.y;
    def_.width = placement_.width;
    def_.height = placement_.height;
}

void Window::TrackPlacement() {
    if (!window_ || def_.placementFile.empty() || fullscreen_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    // Returning early keeps the last windowed values. A 540x960 window that is maximised and then
    // closed is saved as 540x960 plus the maximised flag, so it has a size to go back to.
    if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) return;
    SDL_GetWindowPosition(window_, &placement_.x, &placement_.y);
    SDL_GetWindowSize(window_, &placement_.width, &placement_.height);
}

void Window::SavePlacement() {
    if (!window_ || def_.placementFile.empty()) return;
    // Catches a last move or resize whose event has not been handled yet.
    TrackPlacement();
    placement_.fullscreen = fullscreen_;
    placement_.maximized = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
    placement_.Save(def_.placementFile);
}

void Window::Hide() {
    // The flag makes this a one-time step: a second quit event does not save again, OnRender stops
    // presenting and the destructor skips its own save.
    if (!window_ || hidden_) return;
    SavePlacement(); // while it still stands where the player left it
    hidden_ = true;
    SDL_HideWindow(window_);
    SDL_PumpEvents(); // the window system takes the unmap now, not at the next poll
}

Window::~Window() {
    // After Hide() the placement is already on record.
    if (!hidden_) SavePlacement();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // SDL video stays up for the process: quitting it unloads the GL driver, whose own allocations
    // then read as leaks, and a later window would load the driver again.
}

void Window::SetFullscreen(bool fullscreen) {
    if (!window_ || def_.offscreen) return;
    // Recorded only on the way in. A repeated call with true would otherwise overwrite the
    // windowed geometry with the full screen one.
    if (fullscreen && !fullscreen_) {
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    }
    // On failure the method leaves before fullscreen_ changes, so the flag keeps matching the
    // window.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("window: fullscreen toggle failed: {}", SDL_GetError());
        return;
    }
    if (!fullscreen && fullscreen_ && windowedW_ > 0 && windowedH_ > 0) {
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    }
    // Must be set before SavePlacement, which stores it and, through TrackPlacement, uses it to
    // avoid recording the full screen size as the windowed one.
    fullscreen_ = fullscreen;
    // The size events may come late or not at all: read the drawable size now.
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    SavePlacement();
}

int Window::AddEventListener(EventListener listener) {
    // Listeners and draw passes share this counter, so adding one of each to a new window gives
    // ids 1 and 2.
    int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void Window::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

int Window::AddDrawPass(int order, DrawPass pass) {
    int id = nextId_++;
    passes_.push_back({id, order, std::move(pass)});
    // The stable sort keeps passes of equal order in the sequence they were added: orders 100, 0,
    // 100 become 0, then the first 100, then the second.
    std::stable_sort(passes_.begin(), passes_.end(), [](const Pass& a, const Pass& b) { return a.order < b.order; });
    return id;
}

void Window::RemoveDrawPass(int id) {
    std::erase_if(passes_, [id](const Pass& p) { return p.id == id; });
}

void Window::OnInput() {
    const int w = drawableWidth_, h = drawableHeight_; // a change this frame is logged once
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: // the close button, Alt+F4: the window goes now, the frame and the shutdown after
            // Hiding comes before Quit so that the window disappears without waiting for the
            // shutdown. The event still goes on to the listeners below.
            Hide();
            Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            // Focus and minimise reach behaviours through Input, with injected and replayed ones.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
                TrackPlacement();
            } else if (e.window.event == SDL_WINDOWEVENT_MOVED)
                TrackPlacement();
            break;
        case SDL_KEYDOWN:
            // Key repeats are ignored, or holding F11 would flip the mode over and over.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) SetFullscreen(!fullscreen_);
            break;
        default: break;
        }
        // Listeners may add or remove listeners; walk a snapshot of the count.
        size_t n = listeners_.size();
        for (size_t i = 0; i < n && i < listeners_.size(); ++i) listeners_[i].fn(e);
    }
    // Cheap, and right even when a window manager sends no size event (full screen and back).
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    if (drawableWidth_ != w || drawableHeight_ != h)
        Log::Debug("window: drawable {}x{}{}", drawableWidth_, drawableHeight_, fullscreen_ ? " (full screen)" : "");
}

void Window::OnRender() {
    if (!hidden_) Present();
}

void Window::Present() {
    // Set anew for every frame, since a pass may have left another viewport behind.
    glViewport(0, 0, drawableWidth_, drawableHeight_);
    // The clear happens only when nothing is registered; otherwise clearing is up to the passes.
    if (passes_.empty()) {
        glClearColor(0.62f, 0.82f, 0.95f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (size_t i = 0; i < passes_.size(); ++i) passes_[i].fn(drawableWidth_, drawableHeight_);
    SDL_GL_SwapWindow(window_);
}

bool Window::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    w = drawableWidth_;
    h = drawableHeight_;
    // The cast comes first so the product is computed in size_t, not int. A 540x960 frame takes
    // 2,073,600 bytes.
    rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    // After a swap the back buffer is undefined on some drivers; re-run the passes into it first.
    glViewport(0, 0, w, h);
    if (passes_.empty()) {
        glClearColor(0.62f, 0.82f, 0.95f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Runs every pass once more without a swap, so the redraw is not shown, but a pass that
    // advances some state on each call does so here as well.
    for (auto& p : passes_) p.fn(w, h);
    glFinish();
    // Pack alignment is context state that other code can change. With 8, a 541-pixel row of 2164
    // bytes would be padded to 2168 and no longer match the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) {
        Log::Error("window: reading the frame back failed");
        return false;
    }
    // GL rows go bottom-up.
    std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
    // Swaps row y with row h-1-y up to the middle: with h = 5 that is 0 and 4, then 1 and 3, while
    // row 2 stays.
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = rgba.data() + static_cast<size_t>(y) * w * 4;
        uint8_t* b = rgba.data() + static_cast<size_t>(h - 1 - y) * w * 4;
        std::copy(a, a + w * 4, row.data());
        std::copy(b, b + w * 4, a);
        std::copy(row.data(), row.data() + w * 4, b);
    }
    return true;
}

bool Window::SaveScreenshot(const std::string& pngPath) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) return false;
    // The last argument is the row stride in bytes, equal to the tightly packed rows from
    // ReadPixels; a result of 0 means the write failed.
    if (!stbi_write_png(pngPath.c_str(), w, h, 4, rgba.data(), w * 4)) {
        Log::Error("window: could not write the screenshot {}", pngPath);
        return false;
    }
    Log::Info("screenshot written to {} ({}x{})", pngPath, w, h);
    return true;
}

} // namespace engine
