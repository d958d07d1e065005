/*
 * Reports the drawable size and the point-to-pixel ratio from the current window, falling back to
 * a stored virtual size when there is none. Nothing is cached, so a resize shows in the next call.
 */
#include "engine/input/Screen.h"

#include "engine/core/Log.h"
#include "engine/platform/Window.h"

namespace engine {

namespace {
int g_headlessW = 1080;
int g_headlessH = 1920;

float PointsPerPixel(bool xAxis) {
    Window* w = Window::Get();
    if (!w || !w->sdlWindow()) return 1.0f;
    int pw = 0, ph = 0;
    SDL_GetWindowSize(w->sdlWindow(), &pw, &ph);
    int px = xAxis ? w->width() : w->height();
    int pt = xAxis ? pw : ph;
    // A zero size on either side gives 1 instead of a division by zero; 960 points over 1920
    // pixels gives 0.5.
    return px > 0 && pt > 0 ? static_cast<float>(pt) / static_cast<float>(px) : 1.0f;
}
} // namespace

int Screen::width() {
    Window* w = Window::Get();
    return w ? w->width() : g_headlessW;
}

int Screen::height() {
    Window* w = Window::Get();
    return w ? w->height() : g_headlessH;
}

void Screen::SetHeadlessSize(int width, int height) {
    // One bad dimension rejects the pair, keeping the previous size whole.
    if (width <= 0 || height <= 0) {
        Log::Error("Screen::SetHeadlessSize: {}x{} is not a size", width, height);
        return;
    }
    g_headlessW = width;
    g_headlessH = height;
}

float Screen::pointsPerPixelX() { return PointsPerPixel(true); }
float Screen::pointsPerPixelY() { return PointsPerPixel(false); }

} // namespace engine
