#pragma once
#include "engine/core/MathTypes.h"
#include "engine/render/GlPrograms.h"
#include "engine/render/RenderStats.h"

#include <cstdint>

namespace engine {

class DrawList;
class Material;
class Shader;
struct Batch;
struct GlProgram;

/// Per-view values every program reads.
struct FrameUniforms {
    Mat4 viewProj{1.0f};
    Vec3 cameraPos{0.0f};
    Vec3 cameraRight{1, 0, 0};
    Vec3 cameraUp{0, 1, 0};
    float time = 0.0f;
    /// Direction the light travels, and its colour times intensity.
    Vec3 lightDir{0, -1, 0};
    Vec3 lightColor{0.0f};
    Vec3 ambientSky{0.5f};
    Vec3 ambientGround{0.5f};
    /// (start, end or density, mode 0 none / 1 linear / 2 exponential, 0).
    Vec4 fogParams{0.0f};
    Vec3 fogColor{0.0f};
    Mat4 shadowMatrix{1.0f};
    /// (strength, texel size in uv, softness in texels, enabled).
    Vec4 shadowParams{0.0f};
};

/// The GLES 3 back end: programs, the shadow map, the instance streams and GL state. Draws what a
/// DrawList holds. Exists only while a GL context does.
class GlRenderer {
public:
    GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer();

    /// Renders the casters of `list` into the shadow map (made or resized to `resolution`).
    void RenderShadowMap(const DrawList& list, const Mat4& lightViewProj, int resolution, RenderStats& stats);
    /// Binds a framebuffer (0 = window) and viewport, clears as asked.
    void BeginTarget(unsigned fbo, int x, int y, int w, int h, bool clearColor, bool clearDepth, const Color& color);
    /// The next views draw without shadows until RenderShadowMap runs again.
    void InvalidateShadows() { shadowValid_ = false; }
    /// Opaque draws, then the sky gradient when colours are given (only where nothing was drawn),
    /// then the transparent ones.
    void Draw(const DrawList& list, const FrameUniforms& fu, const Color* skyTop, const Color* skyHorizon,
              RenderStats& stats);
    /// Leaves the GL state the other passes may assume (see RenderSystem).
    void EndPass(int screenWidth, int screenHeight);

private:
    void DrawBatches(const std::vector<Batch>& batches, const FrameUniforms& fu, RenderStats& stats);
    void DrawSky(const Color& top, const Color& horizon);
    /// One instanced call for a mesh batch; the sub-mesh's index count, or -1 when not drawable.
    int DrawMesh(const Batch& b);
    GlProgram& UseProgram(ProgramId id, uint8_t features, const FrameUniforms& fu);
    void ApplyMaterial(GlProgram& p, const Material& m);
    void SetBlend(int mode);
    void SetDepthWrite(bool on);
    void SetCull(bool on);
    void UploadInstances(const DrawList& list);

    GlPrograms programs_;
    unsigned instanceVbo_ = 0;
    unsigned billboardVbo_ = 0;
    unsigned quadVao_ = 0;
    unsigned quadVbo_ = 0;
    unsigned quadIbo_ = 0;
    unsigned emptyVao_ = 0;
    unsigned shadowTex_ = 0;
    unsigned shadowFbo_ = 0;
    int shadowSize_ = 0;
    bool shadowValid_ = false;
    uint64_t stamp_ = 0;
    // Cached GL state within a pass.
    int blend_ = -1;
    int depthWrite_ = -1;
    int cull_ = -1;
    unsigned program_ = 0;
    const Material* material_ = nullptr;
};

} // namespace engine
