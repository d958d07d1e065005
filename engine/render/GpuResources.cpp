/*
 * Turns CPU meshes and textures into GL objects on first use and uploads them again when their
 * version differs from the one last sent. The GL record hangs on the Mesh or Texture itself,
 * stamped with the context generation that made it, while one shared state holds the current
 * generation, the live flag, the counters and the scratch arrays. A lookup drops a record of an
 * older generation, makes a missing one, then uploads if the version is stale. The shared state
 * has no lock, so calls must come from one thread, the one that owns the GL context.
 */
#include "engine/render/GpuResources.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace engine {

namespace {
// The two vectors are kept between uploads only to reuse their capacity; their contents mean
// something only within one Prepare call.
struct State {
    bool live = false;
    uint32_t generation = 0;
    uint64_t uploaded = 0;
    int meshUploads = 0;
    std::vector<GpuVertex> scratch;
    std::vector<uint32_t> indices;
} S;

// Clamps first, so 1.7 saturates at 255 instead of wrapping, then rounds to nearest: 0.5 becomes
// 127.5 + 0.5 = 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Acts on whatever is bound to GL_TEXTURE_2D, so the caller binds first. Render targets get only
// level 0, and a mipmap filter would make them incomplete, hence plain GL_LINEAR for them.
void ApplySampler(const Texture& t) {
    GLint minF = GL_LINEAR, magF = GL_LINEAR;
    switch (t.filterMode()) {
    case FilterMode::Point: minF = magF = GL_NEAREST; break;
    case FilterMode::Bilinear: minF = t.isRenderTarget() ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST; break;
    case FilterMode::Trilinear: minF = t.isRenderTarget() ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR; break;
    }
    GLint wrap = t.wrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minF);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magF);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Records the layout into the bound VAO, and with it the buffer bound to GL_ARRAY_BUFFER at that
// moment, so both must be bound before the call. Colour bytes are normalised and reach the shader
// as 0 to 1.
void SetupAttributes() {
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(kAttribNormal);
    glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(kAttribUV);
    glVertexAttribPointer(kAttribUV, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    glEnableVertexAttribArray(kAttribColor);
    glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, color)));
}
} // namespace

bool GpuResources::live() { return S.live; }
void GpuResources::SetLive(bool live) {
    // Only the step from off to on starts a generation, so repeating SetLive(true) keeps existing
    // names valid. The first live generation is 1, which a default record's 0 does not match.
    if (live && !S.live) ++S.generation;
    S.live = live;
}
uint64_t GpuResources::uploadedBytes() { return S.uploaded; }
int GpuResources::meshUploads() { return S.meshUploads; }

GpuMesh* GpuResources::Prepare(const Mesh& mesh, int keepCpuCopyUpTo) {
    if (!S.live) return nullptr;
    GpuMesh* g = mesh.gpu();
    // A name from an earlier context may now denote a different object, so the record is detached
    // and never reused.
    if (g && g->generation != S.generation) {
        mesh.SetGpu(nullptr);
        g = nullptr;
    }
    // The usual path when nothing changed: no GL call is made and no binding is disturbed.
    if (g && g->version == mesh.version()) return g;
    if (!g) {
        auto made = std::make_unique<GpuMesh>();
        made->generation = S.generation;
        glGenVertexArrays(1, &made->vao);
        glGenBuffers(1, &made->vbo);
        glGenBuffers(1, &made->ibo);
        glBindVertexArray(made->vao);
        glBindBuffer(GL_ARRAY_BUFFER, made->vbo);
        SetupAttributes();
        // The index buffer binding is stored in the VAO, so it has to happen while the VAO is
        // bound; the VAO is then released before anything else can alter it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, made->ibo);
        glBindVertexArray(0);
        mesh.SetGpu(std::move(made));
        g = mesh.gpu();
    }
    const size_t n = mesh.vertices().size();
    S.scratch.resize(n);
    const auto& nor = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    // Attribute arrays may be shorter than the positions: vertices past their end get an up
    // normal, zero uv and white.
    for (size_t i = 0; i < n; ++i) {
        GpuVertex& v = S.scratch[i];
        const Vec3& p = mesh.vertices()[i];
        Vec3 nn = i < nor.size() ? nor[i] : Vec3(0, 1, 0);
        Vec2 t = i < uv.size() ? uv[i] : Vec2(0.0f);
        Color c = i < col.size() ? col[i] : Colors::white;
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        v.normal[0] = nn.x, v.normal[1] = nn.y, v.normal[2] = nn.z;
        v.uv[0] = t.x, v.uv[1] = t.y;
        v.color[0] = Byte(c.r), v.color[1] = Byte(c.g), v.color[2] = Byte(c.b), v.color[3] = Byte(c.a);
        v.flash[0] = v.flash[1] = v.flash[2] = v.flash[3] = 0;
    }
    S.indices.clear();
    g->ranges.clear();
    // Sub-meshes are packed back to back in one index buffer. Two of them with 6 and 3 indices
    // give the ranges (0, 6) and (6, 3).
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        g->ranges.emplace_back(static_cast<uint32_t>(S.indices.size()), static_cast<uint32_t>(tris.size()));
        S.indices.insert(S.indices.end(), tris.begin(), tris.end());
    }
    const GLenum usage = mesh.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const size_t vb = n * sizeof(GpuVertex);
    const size_t ib = S.indices.size() * sizeof(uint32_t);
    // With a VAO still bound, the index buffer binds below would overwrite the one it recorded,
    // and the final unbind would clear it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
    // A dynamic mesh that still fits is overwritten in place. vboBytes stays at the allocated
    // size, so going from 1000 bytes to 400 and back to 900 never reallocates. Empty data takes
    // the other branch.
    if (mesh.isDynamic() && vb <= g->vboBytes && vb > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, vb, S.scratch.data());
    else {
        glBufferData(GL_ARRAY_BUFFER, vb, S.scratch.data(), usage);
        g->vboBytes = vb;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
    if (mesh.isDynamic() && ib <= g->iboBytes && ib > 0) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ib, S.indices.data());
    else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, ib, S.indices.data(), usage);
        g->iboBytes = ib;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // A mesh that has grown past the limit drops its old copy, so no stale vertices are left for
    // CPU merging.
    if (static_cast<int>(n) <= keepCpuCopyUpTo) {
        g->vertices.assign(S.scratch.begin(), S.scratch.end());
        g->indices.assign(S.indices.begin(), S.indices.end());
    } else {
        g->vertices.clear();
        g->indices.clear();
    }
    // Set after the upload, this is what lets the next call return early.
    g->version = mesh.version();
    S.uploaded += vb + ib;
    ++S.meshUploads;
    return g;
}

// Saves and restores the active unit's 2D binding around an upload, so a lookup does not disturb
// textures the caller has already bound.
unsigned GpuResources::TextureName(const Texture& t) {
    if (!S.live) return 0;
    GpuTexture* g = t.gpu();
    if (g && g->generation != S.generation) {
        t.SetGpu(nullptr);
        g = nullptr;
    }
    if (g && g->version == t.version()) return g->tex;
    if (!g) {
        auto made = std::make_unique<GpuTexture>();
        made->generation = S.generation;
        glGenTextures(1, &made->tex);
        t.SetGpu(std::move(made));
        g = t.gpu();
    }
    GLint prev = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &prev);
    glBindTexture(GL_TEXTURE_2D, g->tex);
    if (t.isRenderTarget()) {
        // A record just made has version 0, and storage is allocated then. Once a nonzero version
        // is stored, a change only applies the sampler again, and the rendered picture stays.
        if (g->version == 0)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    } else {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.pixels().data());
        // The Bilinear and Trilinear minifying filters read mipmaps; Point reads level 0 alone.
        if (t.filterMode() != FilterMode::Point) glGenerateMipmap(GL_TEXTURE_2D);
        S.uploaded += t.pixels().size();
    }
    ApplySampler(t);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(prev));
    g->version = t.version();
    return g->tex;
}

unsigned GpuResources::Framebuffer(const Texture& t) {
    if (!S.live || !t.isRenderTarget()) return 0;
    // Called first because it also guarantees a record of the current generation, which the next
    // lines use without a null check.
    unsigned tex = TextureName(t);
    GpuTexture* g = t.gpu();
    if (g->fbo) return g->fbo;
    glGenFramebuffers(1, &g->fbo);
    glGenRenderbuffers(1, &g->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, g->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width(), t.height());
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, g->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g->depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Making a framebuffer leaves 0 bound, so a caller must bind the result itself afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render target {}: framebuffer incomplete (0x{:x})", t.name(), status);
        glDeleteFramebuffers(1, &g->fbo);
        g->fbo = 0;
    }
    return g->fbo;
}

// Deletes names only if they belong to the current live context. Otherwise just the CPU record is
// freed, since the same numbers could by now name other objects.
void GpuResources::Release(std::unique_ptr<GpuMesh> m) {
    if (!m || !S.live || m->generation != S.generation) return;
    glDeleteVertexArrays(1, &m->vao);
    glDeleteBuffers(1, &m->vbo);
    glDeleteBuffers(1, &m->ibo);
}

void GpuResources::Release(std::unique_ptr<GpuTexture> t) {
    if (!t || !S.live || t->generation != S.generation) return;
    // The framebuffer and depth buffer exist only for targets that went through Framebuffer.
    if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
    if (t->depth) glDeleteRenderbuffers(1, &t->depth);
    glDeleteTextures(1, &t->tex);
}

} // namespace engine

