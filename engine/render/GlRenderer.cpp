#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {
enum Blend { kOpaque = 0, kAlpha = 1, kAdditive = 2 };

ProgramId ProgramFor(const Batch& b) {
    if (b.kind == DrawKind::Billboard) return ProgramId::Billboard;
    switch (b.material->shader()->kind()) {
    case ShaderKind::Lit: return ProgramId::Lit;
    case ShaderKind::LitFlat: return ProgramId::LitFlat;
    case ShaderKind::Grayscale: return ProgramId::Grayscale;
    case ShaderKind::Ghost: return ProgramId::Ghost;
    case ShaderKind::Water: return ProgramId::Water;
    case ShaderKind::Unlit:
    case ShaderKind::Line:
    case ShaderKind::Billboard: return ProgramId::Unlit;
    }
    return ProgramId::Lit;
}

/// Blend state of a material: its shader's, except that an opaque shader moved into the
/// transparent queue blends by alpha (fading a lit object).
int BlendFor(const Material& m) {
    switch (m.shader()->blend()) {
    case BlendMode::Alpha: return kAlpha;
    case BlendMode::Additive: return kAdditive;
    case BlendMode::Opaque: return m.isTransparent() ? kAlpha : kOpaque;
    }
    return kOpaque;
}

bool DepthWriteFor(const Material& m) { return m.shader()->zWrite() && !m.isTransparent(); }

void InstanceAttribs(unsigned first, const unsigned* locs, int n, size_t stride, size_t base) {
    for (int i = 0; i < n; ++i) {
        glEnableVertexAttribArray(locs[i]);
        glVertexAttribPointer(locs[i], 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<void*>(base + first * stride + static_cast<size_t>(i) * 16));
        glVertexAttribDivisor(locs[i], 1);
    }
}

const unsigned kMeshInstanceLocs[4] = {kAttribModel0, kAttribModel1, kAttribModel2, kAttribInstanceColor};
const unsigned kBillboardLocs[4] = {kAttribModel0, kAttribInstanceColor, kAttribBillboardUV, kAttribBillboardExtra};
} // namespace

GlRenderer::GlRenderer() {
    glGenBuffers(1, &instanceVbo_);
    glGenBuffers(1, &billboardVbo_);
    glGenVertexArrays(1, &emptyVao_);
    // Unit quad centred on the origin for billboards, clockwise from the front.
    const GpuVertex quad[4] = {
        {{-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0}, {255, 255, 255, 255}},
        {{-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1}, {255, 255, 255, 255}},
        {{0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1}, {255, 255, 255, 255}},
        {{0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0}, {255, 255, 255, 255}},
    };
    const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &quadIbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(kAttribUV);
    glVertexAttribPointer(kAttribUV, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(idx), idx, GL_STATIC_DRAW);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

GlRenderer::~GlRenderer() {
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &billboardVbo_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteBuffers(1, &quadIbo_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
}

void GlRenderer::SetBlend(int mode) {
    if (mode == blend_) return;
    blend_ = mode;
    if (mode == kOpaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    if (mode == kAlpha) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

void GlRenderer::SetDepthWrite(bool on) {
    if (depthWrite_ == static_cast<int>(on)) return;
    depthWrite_ = on;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void GlRenderer::SetCull(bool on) {
    if (cull_ == static_cast<int>(on)) return;
    cull_ = on;
    if (on) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
}

void GlRenderer::UploadInstances(const DrawList& list) {
    const auto& inst = list.instances();
    if (!inst.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(inst.size() * sizeof(InstanceData)), inst.data(),
                     GL_STREAM_DRAW);
    }
    const auto& bb = list.billboards();
    if (!bb.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bb.size() * sizeof(BillboardData)), bb.data(),
                     GL_STREAM_DRAW);
    }
}

GlProgram& GlRenderer::UseProgram(ProgramId id, uint8_t features, const FrameUniforms& fu) {
    GlProgram& p = programs_.Get(id, features);
    if (p.id != program_) {
        glUseProgram(p.id);
        program_ = p.id;
        material_ = nullptr;
    }
    if (p.id && p.stamp != stamp_) {
        p.stamp = stamp_;
        const ProgramUniforms& u = p.u;
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(fu.viewProj));
        if (u.cameraPos >= 0) glUniform3fv(u.cameraPos, 1, glm::value_ptr(fu.cameraPos));
        if (u.cameraRight >= 0) glUniform3fv(u.cameraRight, 1, glm::value_ptr(fu.cameraRight));
        if (u.cameraUp >= 0) glUniform3fv(u.cameraUp, 1, glm::value_ptr(fu.cameraUp));
        if (u.time >= 0) glUniform1f(u.time, fu.time);
        if (u.lightDir >= 0) glUniform3fv(u.lightDir, 1, glm::value_ptr(fu.lightDir));
        if (u.lightColor >= 0) glUniform3fv(u.lightColor, 1, glm::value_ptr(fu.lightColor));
        if (u.ambientSky >= 0) glUniform3fv(u.ambientSky, 1, glm::value_ptr(fu.ambientSky));
        if (u.ambientGround >= 0) glUniform3fv(u.ambientGround, 1, glm::value_ptr(fu.ambientGround));
        if (u.fogParams >= 0) glUniform4fv(u.fogParams, 1, glm::value_ptr(fu.fogParams));
        if (u.fogColor >= 0) glUniform3fv(u.fogColor, 1, glm::value_ptr(fu.fogColor));
        if (u.shadowMatrix >= 0) glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(fu.shadowMatrix));
        if (u.shadowParams >= 0) {
            Vec4 sp = fu.shadowParams;
            if (!shadowValid_) sp.w = 0.0f;
            glUniform4fv(u.shadowParams, 1, glm::value_ptr(sp));
        }
    }
    return p;
}

void GlRenderer::ApplyMaterial(GlProgram& p, const Material& m) {
    if (material_ == &m) return;
    const ProgramUniforms& u = p.u;
    {
        material_ = &m;
        const MaterialParams& mp = m.params();
        if (u.baseColor >= 0) glUniform4fv(u.baseColor, 1, glm::value_ptr(mp.baseColor));
        if (u.emission >= 0) glUniform4fv(u.emission, 1, glm::value_ptr(mp.emission));
        if (u.tint >= 0) glUniform4fv(u.tint, 1, glm::value_ptr(mp.tint));
        if (u.opacity >= 0) glUniform1f(u.opacity, mp.opacity);
        if (u.mainST >= 0) glUniform4fv(u.mainST, 1, glm::value_ptr(mp.mainST));
        if (u.wind >= 0) glUniform2f(u.wind, mp.windSpeed, mp.windFrequency);
        if (u.baseMap >= 0) {
            const Texture& t = mp.baseMap ? *mp.baseMap : *Texture::White();
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, GpuResources::TextureName(t));
        }
    }
}

int GlRenderer::DrawMesh(const Batch& b) {
    GpuMesh* g = GpuResources::Prepare(*b.mesh);
    if (!g || b.subMesh >= static_cast<int>(g->ranges.size())) return -1;
    auto [start, count] = g->ranges[static_cast<size_t>(b.subMesh)];
    glBindVertexArray(g->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    InstanceAttribs(b.first, kMeshInstanceLocs, 4, sizeof(InstanceData), 0);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(start) * 4), static_cast<GLsizei>(b.count));
    return static_cast<int>(count);
}

void GlRenderer::DrawBatches(const std::vector<Batch>& batches, const FrameUniforms& fu, RenderStats& stats) {
    const bool fog = fu.fogParams.z > 0.5f;
    for (const Batch& b : batches) {
        uint8_t features = 0;
        if (b.material->params().baseMap) features |= kFeatureTexture;
        if (shadowValid_ && b.receiveShadows) features |= kFeatureShadows;
        if (fog) features |= kFeatureFog;
        GlProgram& p = UseProgram(ProgramFor(b), features, fu);
        if (!p.id) continue;
        ApplyMaterial(p, *b.material);
        SetBlend(BlendFor(*b.material));
        SetDepthWrite(DepthWriteFor(*b.material));
        SetCull(b.kind == DrawKind::Mesh && b.material->shader()->cull() == CullMode::Back);
        if (b.kind == DrawKind::Mesh) {
            int indices = DrawMesh(b);
            if (indices < 0) continue;
            stats.triangles += indices / 3 * static_cast<int>(b.count);
        } else {
            glBindVertexArray(quadVao_);
            glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
            InstanceAttribs(b.first, kBillboardLocs, 4, sizeof(BillboardData), 0);
            glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(b.count));
            stats.triangles += static_cast<int>(2 * b.count);
        }
        ++stats.drawCalls;
        stats.instances += static_cast<int>(b.count);
    }
}

void GlRenderer::RenderShadowMap(const DrawList& list, const Mat4& lightViewProj, int resolution, RenderStats& stats) {
    if (shadowSize_ != resolution) {
        if (!shadowTex_) glGenTextures(1, &shadowTex_);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glActiveTexture(GL_TEXTURE0);
        if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("shadow map framebuffer incomplete; shadows off");
            shadowSize_ = -1;
            shadowValid_ = false;
            return;
        }
        shadowSize_ = resolution;
    }
    if (shadowSize_ <= 0) return;
    blend_ = depthWrite_ = cull_ = -1;
    program_ = 0;
    material_ = nullptr;
    ++stamp_;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDisable(GL_SCISSOR_TEST);
    SetDepthWrite(true);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    SetBlend(kOpaque);
    SetCull(false);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    UploadInstances(list);
    FrameUniforms fu;
    fu.viewProj = lightViewProj;
    GlProgram& p = UseProgram(ProgramId::Depth, 0, fu);
    if (p.id) {
        for (const auto* batches : {&list.opaque(), &list.transparent()}) {
            for (const Batch& b : *batches) {
                if (b.kind != DrawKind::Mesh) continue;
                int indices = DrawMesh(b);
                if (indices < 0) continue;
                stats.shadowTriangles += indices / 3 * static_cast<int>(b.count);
                ++stats.drawCalls;
                ++stats.shadowDrawCalls;
            }
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    // Start rasterising the map now, while the camera pass is still being gathered on the CPU.
    glFlush();
    shadowValid_ = true;
}

void GlRenderer::BeginTarget(unsigned fbo, int x, int y, int w, int h, bool clearColor, bool clearDepth,
                             const Color& color) {
    blend_ = depthWrite_ = cull_ = -1;
    program_ = 0;
    material_ = nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLbitfield bits = 0;
    if (clearColor) {
        glClearColor(color.r, color.g, color.b, color.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (clearDepth) {
        SetDepthWrite(true);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits) glClear(bits);
}

void GlRenderer::DrawSky(const Color& top, const Color& horizon) {
    GlProgram& p = programs_.Get(ProgramId::Sky);
    if (!p.id) return;
    glUseProgram(p.id);
    program_ = p.id;
    material_ = nullptr;
    glUniform3f(p.u.skyTop, top.r, top.g, top.b);
    glUniform3f(p.u.skyHorizon, horizon.r, horizon.g, horizon.b);
    // Behind everything drawn so far: the depth test leaves only the uncovered pixels.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    SetDepthWrite(false);
    SetBlend(kOpaque);
    SetCull(false);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void GlRenderer::Draw(const DrawList& list, const FrameUniforms& fu, const Color* skyTop, const Color* skyHorizon,
                      RenderStats& stats) {
    ++stamp_;
    if (!shadowTex_) RenderShadowMap(DrawList(), Mat4(1.0f), 1, stats), shadowValid_ = false;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);
    UploadInstances(list);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    DrawBatches(list.opaque(), fu, stats);
    if (skyTop && skyHorizon) DrawSky(*skyTop, *skyHorizon);
    glEnable(GL_DEPTH_TEST);
    DrawBatches(list.transparent(), fu, stats);
    glBindVertexArray(0);
}

void GlRenderer::EndPass(int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glFrontFace(GL_CCW);
    glUseProgram(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    blend_ = depthWrite_ = cull_ = -1;
    program_ = 0;
    material_ = nullptr;
    shadowValid_ = false;
}

} // namespace engine
