/*
 * Writes shader properties by name, with one null check shared by every setter. The colour setters
 * go through Write, which asks Check first; SetWindSpeed calls Check itself because it stores
 * floats.
 */
#include "foundation/Material_Color.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace Nimbrel {

namespace {
bool Check(const engine::Material* m, const char* op) {
    if (!m) engine::Log::Warning("Material_Color.{}: no material", op);
    return m != nullptr;
}
void Write(engine::Material* m, const char* property, const engine::Color& c, const char* op) {
    if (Check(m, op)) m->SetColor(property, c);
}
} // namespace

void Material_Color::SetColor(engine::Material* m, float r, float g, float b) {
    Write(m, "_BaseColor", engine::Color(r, g, b, 1.0f), "SetColor");
}
// Going through the rgb form drops the alpha: (0.2, 0.4, 0.6, 0.5) is stored as (0.2, 0.4, 0.6,
// 1).
void Material_Color::SetColor(engine::Material* m, const engine::Color& c) { SetColor(m, c.r, c.g, c.b); }
void Material_Color::SetCustomColor(engine::Material* m, const engine::Color& c) { Write(m, "_Color", c, "SetCustomColor"); }
// Writes "_Emission", while SetEmissionColorCustom writes "_EmissionColor"; they are separate
// property names, and both keep the caller's alpha.
void Material_Color::SetEmissionColor(engine::Material* m, const engine::Color& c) {
    Write(m, "_Emission", c, "SetEmissionColor");
}
void Material_Color::SetEmissionColorCustom(engine::Material* m, const engine::Color& c) {
    Write(m, "_EmissionColor", c, "SetEmissionColorCustom");
}
void Material_Color::SetWindSpeed(engine::Material* m, float speed, float frequency) {
    if (!Check(m, "SetWindSpeed")) return;
    m->SetFloat("_WindSpeed", speed);
    m->SetFloat("_WindFrequency", frequency);
}

} // namespace Nimbrel
