/*
 * Holds the fixed table of built-in shaders and looks them up by name. The table is built on the
 * first call to all() and never changes afterwards, so the pointers that Find and Default return
 * into it stay valid for the run.
 */
#include "engine/render/Shader.h"

#include "engine/core/Log.h"

namespace engine {

Shader::Shader(std::string name, ShaderKind kind, int queue, BlendMode blend, bool zWrite, CullMode cull)
    : name_(std::move(name)), kind_(kind), queue_(queue), blend_(blend), zWrite_(zWrite), cull_(cull) {}

const std::vector<Shader>& Shader::all() {
    using K = ShaderKind;
    using B = BlendMode;
    // Order matters for the first entry, which Default() returns. Several names may share a
    // program family and differ in state alone: "Unlit" and "Unlit Transparent" differ in queue,
    // blend and depth writes. Water's queue is 2100, still below Transparent at 3000, so
    // isTransparent() is false for it.
    static const std::vector<Shader> shaders = {
        {"Lit", K::Lit, RenderQueue::Geometry, B::Opaque, true, CullMode::Back},
        {"Lit Flat", K::LitFlat, RenderQueue::Geometry, B::Opaque, true, CullMode::Back},
        {"Textured", K::Lit, RenderQueue::Geometry, B::Opaque, true, CullMode::Back},
        // Flat ground lit per vertex: only its texture and shadow are read per pixel.
        {"Ground", K::Ground, RenderQueue::Geometry, B::Opaque, true, CullMode::Back},
        {"Unlit", K::Unlit, RenderQueue::Geometry, B::Opaque, true, CullMode::Back},
        {"Unlit Transparent", K::Unlit, RenderQueue::Transparent, B::Alpha, false, CullMode::Back},
        {"Transparent", K::Lit, RenderQueue::Transparent, B::Alpha, false, CullMode::Back},
        {"Grayscale", K::Grayscale, RenderQueue::Geometry, B::Opaque, true, CullMode::Back},
        {"Ghost", K::Ghost, RenderQueue::Transparent, B::Alpha, false, CullMode::Back},
        // Opaque: it covers most of the screen, and blending it costs the software rasteriser dearly.
        {"Water", K::Water, RenderQueue::Geometry + 100, B::Opaque, true, CullMode::Back},
        {"Particles", K::Billboard, RenderQueue::Transparent + 10, B::Alpha, false, CullMode::Off},
        {"Particles Additive", K::Billboard, RenderQueue::Transparent + 10, B::Additive, false, CullMode::Off},
        {"Sprite", K::Billboard, RenderQueue::Transparent, B::Alpha, false, CullMode::Off},
        {"Line", K::Line, RenderQueue::Transparent, B::Alpha, false, CullMode::Off},
    };
    return shaders;
}

// The match is exact and case-sensitive, by a linear walk of the table. Every miss logs a warning,
// so a caller that probes for a name each frame would fill the log.
const Shader* Shader::Find(std::string_view name) {
    for (const Shader& s : all())
        if (s.name() == name) return &s;
    Log::Warning("shader \"{}\" not found", name);
    return nullptr;
}

const Shader* Shader::Default() { return &all().front(); }

} // namespace engine
