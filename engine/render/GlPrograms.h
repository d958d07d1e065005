#pragma once
#include <cstdint>

namespace engine {

/// The GL programs of the built-in shaders, compiled on first use and kept for the run.
enum class ProgramId : uint8_t { Lit, LitFlat, Unlit, Grayscale, Ghost, Water, Ground, Sky, Depth, Count };

/// Variant switches of a program: each feature a draw does not need is compiled out, because the
/// software rasteriser pays for every instruction of a shader on every pixel, taken branch or not.
enum ProgramFeature : uint8_t {
    kFeatureTexture = 1,
    kFeatureShadows = 2,
    kFeatureFog = 4,
    /// Exponential instead of linear fog (with kFeatureFog).
    kFeatureFogExp = 8,
    /// Vertex sway by "_WindSpeed" / "_WindFrequency".
    kFeatureWind = 16,
    kFeatureCount = 32
};

/// Uniform locations of one program (-1 where the program has no such uniform).
struct ProgramUniforms {
    int viewProj = -1, cameraPos = -1, cameraRight = -1, cameraUp = -1, time = -1;
    int lightDir = -1, lightColor = -1, ambientSky = -1, ambientGround = -1;
    int fogParams = -1, fogColor = -1;
    int shadowMatrix = -1, shadowParams = -1, shadowMap = -1;
    int baseColor = -1, emission = -1, tint = -1, opacity = -1, mainST = -1, wind = -1, baseMap = -1;
    int skyTop = -1, skyHorizon = -1;
};

struct GlProgram {
    unsigned id = 0;
    ProgramUniforms u;
    /// Frame-uniform stamp last set on this program (avoids re-sending per batch).
    uint64_t stamp = 0;
};

/// Compiles and owns the programs. Needs a current GL context.
class GlPrograms {
public:
    GlPrograms() = default;
    GlPrograms(const GlPrograms&) = delete;
    GlPrograms& operator=(const GlPrograms&) = delete;
    ~GlPrograms();

    /// The program with `features` (ProgramFeature bits), compiled on first request; id 0 (logged)
    /// when compilation fails.
    GlProgram& Get(ProgramId id, uint8_t features = 0);

private:
    static constexpr int kSlots = static_cast<int>(ProgramId::Count) * kFeatureCount;
    GlProgram programs_[kSlots];
    bool tried_[kSlots] = {};
};

} // namespace engine
