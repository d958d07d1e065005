#pragma once
#include "engine/core/MathTypes.h"

namespace engine {
class Material;
}

namespace Nimbrel {

/// Writes the named properties the game's shaders read. A null material is logged and skipped.
class Material_Color {
public:
    /// "_BaseColor" = (r, g, b, 1).
    static void SetColor(engine::Material* material, float r, float g, float b);
    /// The same with the colour's rgb; its alpha is ignored and 1 is stored.
    static void SetColor(engine::Material* material, const engine::Color& color);
    /// "_Color" (the engine reads it as an alias of "_BaseColor").
    static void SetCustomColor(engine::Material* material, const engine::Color& color);
    static void SetEmissionColor(engine::Material* material, const engine::Color& color);
    static void SetEmissionColorCustom(engine::Material* material, const engine::Color& color);
    /// "_WindSpeed" (world units per second) and "_WindFrequency" (Hz).
    static void SetWindSpeed(engine::Material* material, float speed, float frequency);
};

} // namespace Nimbrel
