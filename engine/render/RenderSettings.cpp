/*
 * Keeps one file-local set of ambient, fog, sky, shadow and detail values behind static getters
 * and setters. Setters store at once, some after forcing the value into range, and notify nobody.
 * RenderSystem reads the values again for each camera it draws, so a change shows from the next
 * camera on.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {
// The initialisers here are the only defaults: both start-up and Reset() take them, so a new
// setting needs its value here.
struct Settings {
    Color ambientSky{0.52f, 0.56f, 0.66f, 1.0f};
    Color ambientGround{0.36f, 0.33f, 0.30f, 1.0f};
    bool fog = false;
    Color fogColor{0.70f, 0.85f, 0.95f, 1.0f};
    FogMode fogMode = FogMode::Linear;
    float fogStart = 30.0f;
    float fogEnd = 80.0f;
    float fogDensity = 0.02f;
    Color skyTop{0.42f, 0.68f, 0.95f, 1.0f};
    Color skyHorizon{0.80f, 0.92f, 0.99f, 1.0f};
    float shadowDistance = 40.0f;
    int shadowResolution = 512;
    float shadowSoftness = 1.5f;
    // Sixteen fighters close up at full detail, or fifty at the next level.
    int lodTriangleBudget = 24000;
};
Settings S;
} // namespace

Color RenderSettings::ambientSkyColor() { return S.ambientSky; }
void RenderSettings::SetAmbientSkyColor(const Color& c) { S.ambientSky = c; }
Color RenderSettings::ambientGroundColor() { return S.ambientGround; }
void RenderSettings::SetAmbientGroundColor(const Color& c) { S.ambientGround = c; }
void RenderSettings::SetAmbientLight(const Color& c) { S.ambientSky = S.ambientGround = c; }
bool RenderSettings::fog() { return S.fog; }
void RenderSettings::SetFog(bool on) { S.fog = on; }
Color RenderSettings::fogColor() { return S.fogColor; }
void RenderSettings::SetFogColor(const Color& c) { S.fogColor = c; }
FogMode RenderSettings::fogMode() { return S.fogMode; }
void RenderSettings::SetFogMode(FogMode m) { S.fogMode = m; }
float RenderSettings::fogStartDistance() { return S.fogStart; }
void RenderSettings::SetFogStartDistance(float d) { S.fogStart = d; }
float RenderSettings::fogEndDistance() { return S.fogEnd; }
void RenderSettings::SetFogEndDistance(float d) { S.fogEnd = d; }
float RenderSettings::fogDensity() { return S.fogDensity; }
// Negative densities become 0. The density reaches the shader uniforms only in Exponential mode,
// in the slot that holds the end distance in Linear mode.
void RenderSettings::SetFogDensity(float d) { S.fogDensity = std::max(0.0f, d); }
Color RenderSettings::skyTopColor() { return S.skyTop; }
Color RenderSettings::skyHorizonColor() { return S.skyHorizon; }
void RenderSettings::SetSkyColors(const Color& top, const Color& horizon) {
    S.skyTop = top;
    S.skyHorizon = horizon;
}
float RenderSettings::shadowDistance() { return S.shadowDistance; }
void RenderSettings::SetShadowDistance(float d) { S.shadowDistance = std::max(1.0f, d); }
int RenderSettings::shadowResolution() { return S.shadowResolution; }
void RenderSettings::SetShadowResolution(int texels) {
    // Doubles from 256 until the request is covered or 4096 is reached: 600 gives 1024, 100 gives
    // 256 and 5000 gives 4096.
    int r = 256;
    while (r < texels && r < 4096) r *= 2;
    if (r != texels) Log::Warning("shadow resolution {} rounded to {}", texels, r);
    S.shadowResolution = r;
}
float RenderSettings::shadowSoftness() { return S.shadowSoftness; }
void RenderSettings::SetShadowSoftness(float t) { S.shadowSoftness = std::clamp(t, 0.0f, 8.0f); }
int RenderSettings::lodTriangleBudget() { return S.lodTriangleBudget; }
// With a budget of 0, FitLodBudget goes straight to its coarsest factor, 4, whenever the visible
// renderers count any triangles.
void RenderSettings::SetLodTriangleBudget(int triangles) { S.lodTriangleBudget = std::max(0, triangles); }
void RenderSettings::Reset() { S = Settings(); }

} // namespace engine
