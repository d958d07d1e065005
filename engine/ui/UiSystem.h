#pragma once
#include "engine/core/MathTypes.h"

#include <functional>
#include <vector>

namespace engine {

class Canvas;
class UiDrawList;

/// Runs the UI in the frame: after the input phase the EventSystem routes pointers (posted on the
/// main-thread queue, so it sees the events of every system's OnInput whatever their order); in
/// the render phase canvases are fitted to the screen and layout runs; the window's draw pass of
/// order 100 lays out again if needed, builds the draw list and draws it. Headless runs do all but
/// the drawing.
///
/// World-space canvases draw first in that pass with the world view-projection set here (the 3D
/// renderer or the app provides it); a 3D pass that wants them inline can instead clear the
/// provider and call DrawWorldCanvas itself.
class UiSystem {
public:
    /// Fonts, sprites, input and the frame hooks. False (with the tried font paths logged) when no
    /// font can be found: the game should exit with an error then. Idempotent; call again after
    /// Application::Shutdown.
    static bool Install();
    /// Also frees the UI's GL objects: call it while the window's context is still current.
    static void Uninstall();
    static bool installed();

    /// Fits screen-space canvases to the screen and runs every layout controller.
    static void UpdateLayout();
    /// Root canvases in draw order.
    static const std::vector<Canvas*>& SortedCanvases();
    /// Builds the quads of every canvas for a framebuffer of width x height pixels.
    static void BuildDrawList(UiDrawList& out, int width, int height);
    /// The draw pass: layout, draw list, upload, draw.
    static void Render(int width, int height);
    /// The list built by the last Render.
    static const UiDrawList& lastDrawList();

    using ViewProjectionProvider = std::function<bool(Mat4& viewProjection)>;
    static void SetWorldViewProjection(ViewProjectionProvider provider);
    static bool GetWorldViewProjection(Mat4& out);
    /// Draws one world-space canvas now with `viewProjection` (from inside a draw pass).
    static void DrawWorldCanvas(Canvas* canvas, const Mat4& viewProjection, int width, int height);

    static void Register(Canvas* canvas);
    static void Unregister(Canvas* canvas);
};

} // namespace engine
