#pragma once
#include "engine/core/MathTypes.h"

namespace engine {

enum class FogMode { Linear, Exponential };

/// Scene-wide lighting and atmosphere, read by every camera.
class RenderSettings {
public:
    /// Hemisphere ambient: sky colour from above, ground colour from below.
    static Color ambientSkyColor();
    static void SetAmbientSkyColor(const Color& c);
    static Color ambientGroundColor();
    static void SetAmbientGroundColor(const Color& c);
    /// Both hemisphere colours at once.
    static void SetAmbientLight(const Color& c);

    static bool fog();
    static void SetFog(bool on);
    static Color fogColor();
    static void SetFogColor(const Color& c);
    static FogMode fogMode();
    static void SetFogMode(FogMode m);
    /// Linear fog range in world units from the camera.
    static float fogStartDistance();
    static void SetFogStartDistance(float d);
    static float fogEndDistance();
    static void SetFogEndDistance(float d);
    /// Exponential fog density per world unit.
    static float fogDensity();
    static void SetFogDensity(float d);

    /// Sky gradient drawn by cameras that clear with CameraClearFlags::Skybox.
    static Color skyTopColor();
    static Color skyHorizonColor();
    static void SetSkyColors(const Color& top, const Color& horizon);

    /// World units in front of the camera that receive shadows.
    static float shadowDistance();
    static void SetShadowDistance(float d);
    /// Shadow map size in texels (power of two, 256 to 4096).
    static int shadowResolution();
    static void SetShadowResolution(int texels);
    /// Soft shadow filter radius in texels.
    static float shadowSoftness();
    static void SetShadowSoftness(float texels);

    /// Triangles a camera may spend on meshes with coarser levels before every such mesh is judged
    /// two (then four) times smaller: a crowd drops a level of detail instead of the frame rate.
    static int lodTriangleBudget();
    static void SetLodTriangleBudget(int triangles);

    /// Back to the defaults (bright toy daylight).
    static void Reset();
};

} // namespace engine
