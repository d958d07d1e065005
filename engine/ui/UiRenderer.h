#pragma once
#include <cstdint>

namespace engine {

class UiDrawList;

/// The UI's own GLES3 batch renderer: one shader (coloured or textured quads, a clip rectangle,
/// grayscale), one streamed vertex buffer and a shared quad index buffer. Drawing restores every GL
/// state it changes (blend, depth test and mask, scissor, cull face, program, buffers, vertex array,
/// active texture and the 2D bindings of units 0 and 1; texture uploads restore the unpack
/// alignment, row length and binding). It leaves the viewport as the window set it. Without a
/// current GL context every call is a no-op and texture creation returns 0.
class UiRenderer {
public:
    static bool hasContext();
    /// RGBA8, or one channel (R8, sampled as alpha) when `singleChannel`; rows bottom-up.
    static uint32_t CreateTexture(int width, int height, const uint8_t* pixels, bool singleChannel);
    /// Replaces a region; `pixels` points at its first row, `rowLength` is in pixels.
    static void UpdateTexture(uint32_t texture, int x, int y, int width, int height, const uint8_t* pixels,
                              bool singleChannel, int rowLength);
    static void DeleteTexture(uint32_t texture);

    /// Draws into the current framebuffer, `width` x `height` pixels.
    static void Draw(const UiDrawList& list, int width, int height);
    /// Frees the GL objects (while the context is still current).
    static void Release();
    static int lastDrawCalls();
};

} // namespace engine
