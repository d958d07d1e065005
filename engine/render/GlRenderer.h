#pragma once
#include "engine/core/MathTypes.h"
#include "engine/render/GlPrograms.h"
#include "engine/render/GpuResources.h"
#include "engine/render/RenderStats.h"

#include <cstdint>
#include <vector>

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

    /// Renders the shadow map (made or resized to `resolution`): the moving casters over a copy of
    /// the resting casters' depth, which is re-rendered only when `resting` is given (its set or the
    /// light's view changed).
    void RenderShadowMap(const DrawList* resting, const DrawList& moving, const Mat4& lightViewProj, int resolution,
                         RenderStats& stats);
    /// Forgets the resting casters' depth (it is rebuilt on the next map).
    void InvalidateRestingShadows() { restingValid_ = false; }
    bool restingShadowsValid() const { return restingValid_; }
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
    bool EnsureDepthTarget(unsigned& tex, unsigned& fbo, int size);
    void DrawCasters(const DrawList& list, const Mat4& lightViewProj, RenderStats& stats);
    /// One instanced call for a mesh batch; the sub-mesh's index count, or -1 when not drawable.
    int DrawMesh(const Batch& b);
    GlProgram& UseProgram(ProgramId id, uint8_t features, const FrameUniforms& fu);
    void ApplyMaterial(GlProgram& p, const Material& m);
    void SetBlend(int mode);
    void SetDepthWrite(bool on);
    void SetCull(bool on);
    /// Sends the instance data and builds the CPU stream of merged meshes and billboards.
    /// `depthOnly`: the shadow pass, which reads positions alone.
    void UploadInstances(const DrawList& list, const Vec3& camRight, const Vec3& camUp, bool depthOnly);
    /// Draws the next range of the stream; its index count, or -1 when empty.
    int DrawStream();

    GlPrograms programs_;
    unsigned instanceVbo_ = 0;
    unsigned streamVao_ = 0;
    unsigned streamVbo_ = 0;
    unsigned streamIbo_ = 0;
    unsigned emptyVao_ = 0;
    std::vector<GpuVertex> streamVerts_;
    std::vector<uint32_t> streamIdx_;
    std::vector<std::pair<uint32_t, uint32_t>> streamRanges_;
    size_t streamCursor_ = 0;
    /// Two shadow maps used in turn: a frame renders into one while the rasteriser may still be
    /// reading the other for the frame before, so neither waits.
    unsigned shadowTexs_[2] = {0, 0};
    unsigned shadowFbos_[2] = {0, 0};
    int shadowIndex_ = 0;
    unsigned restingTex_ = 0;
    unsigned restingFbo_ = 0;
    int shadowSize_ = 0;
    bool shadowValid_ = false;
    bool restingValid_ = false;
    uint64_t stamp_ = 0;
    // Cached GL state within a pass.
    int blend_ = -1;
    int depthWrite_ = -1;
    int cull_ = -1;
    unsigned program_ = 0;
    const Material* material_ = nullptr;
};

} // namespace engine
