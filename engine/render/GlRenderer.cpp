/*
 * Draws a DrawList with OpenGL ES 3, first as depth seen from the light and then as the lit camera
 * image. Each pass goes through UploadInstances, which fills an instance buffer for meshes and one
 * CPU-built stream for merged pieces and billboards; the draw loops then walk the same batches in
 * the same order. RenderShadowMap comes before the camera pass that samples its map, BeginTarget
 * before Draw, and EndPass afterwards. Cached blend, depth, cull, program and material values
 * suppress repeated GL calls, so they are reset wherever the real state may differ from them.
 */
#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Values kept in blend_, where -1 stands for "unknown" and matches none of these.
enum Blend { kOpaque = 0, kAlpha = 1, kAdditive = 2 };

ProgramId ProgramFor(const Batch& b) {
    // Billboards arrive as ready quads with their colour in the vertices.
    if (b.kind == DrawKind::Billboard) return ProgramId::Unlit;
    switch (b.material->shader()->kind()) {
    case ShaderKind::Lit: return ProgramId::Lit;
    case ShaderKind::LitFlat: return ProgramId::LitFlat;
    case ShaderKind::Grayscale: return ProgramId::Grayscale;
    case ShaderKind::Ghost: return ProgramId::Ghost;
    case ShaderKind::Water: return ProgramId::Water;
    case ShaderKind::Ground: return ProgramId::Ground;
    // Three shader kinds share one program; what still sets them apart is state chosen per batch,
    // such as blending and culling.
    case ShaderKind::Unlit:
    case ShaderKind::Line:
    case ShaderKind::Billboard: return ProgramId::Unlit;
    }
    // Reached only by a kind outside the cases above.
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

// Anything in the transparent queue leaves depth untouched, even when its shader asks for writes,
// so surfaces blended later behind it are not rejected by the depth test.
bool DepthWriteFor(const Material& m) { return m.shader()->zWrite() && !m.isTransparent(); }

// Points n vec4 attributes at the instance buffer, beginning at instance `first`. The offset is
// folded into the pointers because the GLES 3 instanced draw has no base-instance argument. With a
// stride of 80, first = 3 and i = 2, the attribute starts at byte 3 * 80 + 2 * 16 = 272. The
// divisor of 1 advances it once per instance instead of once per vertex.
void InstanceAttribs(unsigned first, const unsigned* locs, int n, size_t stride, size_t base) {
    for (int i = 0; i < n; ++i) {
        glEnableVertexAttribArray(locs[i]);
        glVertexAttribPointer(locs[i], 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<void*>(base + first * stride + static_cast<size_t>(i) * 16));
        glVertexAttribDivisor(locs[i], 1);
    }
}

// The order mirrors the memory layout of InstanceData: entry i is read 16 bytes after entry i - 1,
// so reordering either side alone feeds rows and colours to the wrong attributes.
const unsigned kMeshInstanceLocs[5] = {kAttribModel0, kAttribModel1, kAttribModel2, kAttribInstanceColor,
                                       kAttribInstanceFlash};

// Maps 0..1 to 0..255 with rounding, clamping first so that brighter values do not wrap: 0.5 gives
// 127.5 + 0.5 = 128, and 1.7 gives 255.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

/// Appends one small mesh, carried to the world by its instance rows, to a CPU stream. The copy
/// starts as the mesh's own vertices; only what the pass reads is carried over: positions always,
/// normals when `normals`, the instance colour and flash when `shaded` (the depth pass reads neither).
void AppendMerged(const MergedDraw& d, const GpuMesh& g, bool normals, bool shaded, std::vector<GpuVertex>& verts,
                  std::vector<uint32_t>& idx) {
    // The rows form a 3x4 matrix, with the translation in each w; taking the Vec3 of a row drops
    // it and leaves the linear part.
    const InstanceData& in = d.instance;
    const Vec3 r0(in.row0), r1(in.row1), r2(in.row2);
    // Columns of the linear part; normals go through its cofactor matrix (right under any scale).
    const Vec3 c0(r0.x, r1.x, r2.x), c1(r0.y, r1.y, r2.y), c2(r0.z, r1.z, r2.z);
    // For a scale of (2, 1, 1) these come out as (1,0,0), (0,2,0) and (0,0,2), so a normal (1,1,0)
    // becomes (1,2,0) before normalising: it leans away from the stretched axis, as the surface
    // does. No inverse is needed, so a flattened piece causes no division by zero here.
    const Vec3 n0 = glm::cross(c1, c2), n1 = glm::cross(c2, c0), n2 = glm::cross(c0, c1);
    // A white instance colour or a zero flash would change nothing, so the per-vertex work is
    // skipped and the copied vertex bytes stay as they are.
    const bool tinted = shaded && in.color != Color(1.0f);
    const bool flashed = shaded && in.flash.a > 0.0f;
    // A mirrored piece turns its winding and its cofactor normals over.
    const bool mirrored = glm::dot(c0, n0) < 0.0f;
    // With a scale of (-1, 1, 1) the determinant is -1 and the cofactors turn the normal (0,1,0)
    // into (0,-1,0); multiplying by -1 brings it back to (0,1,0).
    const float handed = mirrored ? -1.0f : 1.0f;
    const uint8_t flash[4] = {Byte(in.flash.r), Byte(in.flash.g), Byte(in.flash.b), Byte(in.flash.a)};
    // Taken before the insert, this is both where the copy starts and the amount added to each
    // index. The mesh's whole vertex array is copied, even though the indices below cover one
    // submesh.
    const size_t base = verts.size();
    verts.insert(verts.end(), g.vertices.begin(), g.vertices.end());
    // The pointers are fetched after the insert, which may have moved the vector's storage.
    for (GpuVertex* o = verts.data() + base, *end = verts.data() + verts.size(); o != end; ++o) {
        const Vec4 p(o->position[0], o->position[1], o->position[2], 1.0f);
        o->position[0] = glm::dot(in.row0, p);
        o->position[1] = glm::dot(in.row1, p);
        o->position[2] = glm::dot(in.row2, p);
        if (normals) {
            Vec3 n = n0 * o->normal[0] + n1 * o->normal[1] + n2 * o->normal[2];
            const float len = glm::length(n);
            // A normal squashed to nothing, as under a zero scale, falls back to straight up
            // instead of dividing by zero.
            n = len > 1e-12f ? n * (handed / len) : Vec3(0, 1, 0);
            o->normal[0] = n.x, o->normal[1] = n.y, o->normal[2] = n.z;
        }
        if (tinted)
            for (int k = 0; k < 4; ++k) o->color[k] = Byte(o->color[k] / 255.0f * in.color[k]);
        if (flashed)
            for (int k = 0; k < 4; ++k) o->flash[k] = flash[k];
    }
    auto [start, count] = g.ranges[static_cast<size_t>(d.subMesh)];
    // Two corners swap on a mirrored piece, so the stream can cull back faces.
    const size_t first = idx.size();
    // The source indices count from the mesh's first vertex, so each is shifted by `base`. With
    // base 100, the triangle 4, 5, 6 becomes 104, 105, 106, or 104, 106, 105 on a mirrored piece.
    idx.resize(first + count);
    uint32_t* out = idx.data() + first;
    const uint32_t* src = g.indices.data() + start;
    const uint32_t b = static_cast<uint32_t>(base);
    for (uint32_t i = 0; i + 2 < count; i += 3) {
        out[i] = b + src[i];
        out[i + 1] = b + src[mirrored ? i + 2 : i + 1];
        out[i + 2] = b + src[mirrored ? i + 1 : i + 2];
    }
}

/// Appends camera-facing quads.
void AppendBillboards(const BillboardData* b, uint32_t n, const Vec3& camRight, const Vec3& camUp,
                      std::vector<GpuVertex>& verts, std::vector<uint32_t>& idx) {
    // The camera's right vector laid onto the ground plane, for upright quads. If the camera is
    // rolled until that vector is nearly vertical, there is no direction left to normalise and the
    // X axis is used.
    const Vec3 flatRight = glm::length(Vec3(camRight.x, 0, camRight.z)) > 1e-4f
                               ? glm::normalize(Vec3(camRight.x, 0, camRight.z))
                               : Vec3(1, 0, 0);
    static const Vec2 corners[4] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    static const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (uint32_t i = 0; i < n; ++i) {
        const BillboardData& q = b[i];
        // The flags travel as a float, so half is added before truncation: 3.9999 still reads as
        // 4. Bit 1 mirrors u, bit 2 mirrors v, and bit 4 keeps the quad upright instead of facing
        // the camera fully.
        const int flags = static_cast<int>(q.extra.z + 0.5f);
        const Vec3 right = (flags & 4) ? flatRight : camRight;
        const Vec3 up = (flags & 4) ? Vec3(0, 1, 0) : camUp;
        const float s = std::sin(q.extra.x), c = std::cos(q.extra.x);
        const uint32_t base = static_cast<uint32_t>(verts.size());
        const Vec3 centre(q.positionSize);
        const uint8_t col[4] = {Byte(q.color.r), Byte(q.color.g), Byte(q.color.b), Byte(q.color.a)};
        for (int k = 0; k < 4; ++k) {
            // The height ratio in extra.y is applied before the turn, so the rotated quad keeps
            // its proportions. With ratio 0.5 and size 2, the corner (0.5, 0.5) becomes (1, 0.5)
            // unrotated and (-0.5, 1) after a quarter turn.
            Vec2 o(corners[k].x, corners[k].y * q.extra.y);
            o = Vec2(o.x * c - o.y * s, o.x * s + o.y * c) * q.positionSize.w;
            Vec3 p = centre + right * o.x + up * o.y;
            Vec2 uv = uvs[k];
            // Flips happen in the 0..1 range, before uvRect (offset in xy, size in zw) is applied,
            // so the mirrored image stays inside its own rectangle. With offset 0.5 and width
            // 0.25, a flipped u of 0 becomes 1 and lands on 0.75.
            if (flags & 1) uv.x = 1.0f - uv.x;
            if (flags & 2) uv.y = 1.0f - uv.y;
            uv = Vec2(q.uvRect.x, q.uvRect.y) + uv * Vec2(q.uvRect.z, q.uvRect.w);
            GpuVertex v{{p.x, p.y, p.z}, {0, 0, 1}, {uv.x, uv.y}, {col[0], col[1], col[2], col[3]}, {0, 0, 0, 0}};
            verts.push_back(v);
        }
        // Two triangles sharing the diagonal from corner 0 to corner 2.
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}
} // namespace

// Creates the buffers and records the stream's vertex layout once in streamVao_. Each attribute
// pointer remembers the buffer bound to GL_ARRAY_BUFFER when it is set, so streamVbo_ is bound
// first; later uploads refill that same buffer and the layout stays valid.
GlRenderer::GlRenderer() {
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    glGenBuffers(1, &streamIbo_);
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(kAttribNormal);
    glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(kAttribUV);
    glVertexAttribPointer(kAttribUV, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    glEnableVertexAttribArray(kAttribColor);
    glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    // The stream's flash is per vertex (each merged renderer's own); meshes take it per instance.
    glEnableVertexAttribArray(kAttribInstanceFlash);
    glVertexAttribPointer(kAttribInstanceFlash, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, flash)));
    // The index buffer binding is stored in the bound vertex array. It is therefore set while
    // streamVao_ is bound, and the array is released before the binding is cleared; the other
    // order would erase it from streamVao_.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Needs the GL context still current. Depth targets exist only once a shadow map was set up, so
// their names may still be 0.
GlRenderer::~GlRenderer() {
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &streamVbo_);
    glDeleteBuffers(1, &streamIbo_);
    glDeleteVertexArrays(1, &streamVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    for (unsigned fbo : {shadowFbos_[0], shadowFbos_[1], restingFbo_})
        if (fbo) glDeleteFramebuffers(1, &fbo);
    for (unsigned tex : {shadowTexs_[0], shadowTexs_[1], restingTex_})
        if (tex) glDeleteTextures(1, &tex);
}

// Switches blending only when the mode differs from the cached one. A cached -1 equals no mode, so
// the first call after a reset reaches GL.
void GlRenderer::SetBlend(int mode) {
    if (mode == blend_) return;
    blend_ = mode;
    if (mode == kOpaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Alpha mode accumulates coverage in the target's alpha: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
    // 0.5 = 0.75. Additive mode adds colour and leaves the target's alpha alone.
    if (mode == kAlpha) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

// depthWrite_ is an int holding -1, 0 or 1, so an unknown state differs from both settings. Code
// that calls glDepthMask directly bypasses this cache and must be followed by a reset, as
// DrawCasters does at its start.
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

// Sends everything a pass draws to GL before its first draw call. The camera axes are used only to
// spread billboards; `depthOnly` leaves normals, tints and flashes out of the merged pieces.
void GlRenderer::UploadInstances(const DrawList& list, const Vec3& camRight, const Vec3& camUp, bool depthOnly) {
    const auto& inst = list.instances();
    if (!inst.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(inst.size() * sizeof(InstanceData)), inst.data(),
                     GL_STREAM_DRAW);
    }
    // Merged meshes and billboards become one CPU-built stream, batch by batch in draw order.
    streamVerts_.clear();
    streamIdx_.clear();
    streamRanges_.clear();
    for (const auto* batches : {&list.opaque(), &list.transparent()}) {
        for (const Batch& b : *batches) {
            if (b.kind == DrawKind::Mesh) continue;
            const uint32_t start = static_cast<uint32_t>(streamIdx_.size());
            if (b.kind == DrawKind::Merged) {
                // Flat-lit and unlit programs make their own normals (or need none).
                const ProgramId program = ProgramFor(b);
                const bool normals = !depthOnly && program != ProgramId::LitFlat && program != ProgramId::Unlit;
                for (uint32_t i = 0; i < b.count; ++i) {
                    const MergedDraw& d = list.merged()[b.first + i];
                    const GpuMesh* g = GpuResources::Prepare(*d.mesh, DrawList::kMergeVertexLimit);
                    // A piece whose vertices are not at hand, or whose submesh is out of range, is
                    // left out of the batch; the other pieces are still merged.
                    if (!g || g->vertices.empty() || d.subMesh >= static_cast<int>(g->ranges.size())) continue;
                    AppendMerged(d, *g, normals, !depthOnly, streamVerts_, streamIdx_);
                }
            } else {
                AppendBillboards(list.billboards().data() + b.first, b.count, camRight, camUp, streamVerts_, streamIdx_);
            }
            // One range is added per non-mesh batch, even an empty one, because DrawStream finds
            // its range purely by position.
            streamRanges_.emplace_back(start, static_cast<uint32_t>(streamIdx_.size()) - start);
        }
    }
    if (!streamVerts_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamVerts_.size() * sizeof(GpuVertex)),
                     streamVerts_.data(), GL_STREAM_DRAW);
        // This binding goes into whichever vertex array is bound, so a mesh's array left bound
        // here would lose its index buffer. Draw and DrawCasters both end by binding array 0.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamIdx_.size() * sizeof(uint32_t)),
                     streamIdx_.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    streamCursor_ = 0;
}

// Draws the next stream range and returns its index count, or -1 when there is nothing to draw. No
// batch is passed in: the cursor must move in step with the non-mesh batches as UploadInstances
// walked them, opaque before transparent. An empty range is consumed as well.
int GlRenderer::DrawStream() {
    if (streamCursor_ >= streamRanges_.size()) return -1;
    auto [start, count] = streamRanges_[streamCursor_++];
    if (count == 0) return -1;
    glBindVertexArray(streamVao_);
    // The stream is already in world space and coloured: constant identity instance values (the
    // flash stays the stream's own per-vertex attribute).
    for (unsigned loc : {kAttribModel0, kAttribModel1, kAttribModel2, kAttribInstanceColor})
        glDisableVertexAttribArray(loc);
    glVertexAttrib4f(kAttribModel0, 1, 0, 0, 0);
    glVertexAttrib4f(kAttribModel1, 0, 1, 0, 0);
    glVertexAttrib4f(kAttribModel2, 0, 0, 1, 0);
    glVertexAttrib4f(kAttribInstanceColor, 1, 1, 1, 1);
    // The last argument is a byte offset into the index buffer, four bytes per index: start 6
    // becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(start) * 4));
    return static_cast<int>(count);
}

// Makes the program current and brings its frame uniforms up to date. A result with id 0 did not
// compile, and the caller has to skip the draw.
GlProgram& GlRenderer::UseProgram(ProgramId id, uint8_t features, const FrameUniforms& fu) {
    GlProgram& p = programs_.Get(id, features);
    if (p.id != program_) {
        glUseProgram(p.id);
        program_ = p.id;
        // Uniform values belong to the program they were set on, so the material has to be sent
        // again after a switch.
        material_ = nullptr;
    }
    // Draw and DrawCasters each raise stamp_, which makes every program due for one refresh on its
    // next use in that pass. This has to follow glUseProgram, since glUniform calls write to the
    // current program.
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
            // Without a usable shadow map, w is sent as zero whatever the caller supplied; the
            // caller's own values stay unchanged.
            if (!shadowValid_) sp.w = 0.0f;
            glUniform4fv(u.shadowParams, 1, glm::value_ptr(sp));
        }
    }
    return p;
}

// Sends the material's values unless it was also the last one applied to this program. The test
// compares addresses only, so a material's parameters must not change between batches of one pass.
// `p` must already be current.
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
            // Unit 0 carries the material's map and unit 1 the shadow map. A material without a
            // map gets the white texture, so the unit does not keep the previous material's.
            const Texture& t = mp.baseMap ? *mp.baseMap : *Texture::White();
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, GpuResources::TextureName(t));
        }
    }
}

// Draws all instances of a batch and returns the index count of a single instance, or -1 when the
// mesh or submesh cannot be drawn. Callers multiply by b.count for their statistics.
int GlRenderer::DrawMesh(const Batch& b) {
    GpuMesh* g = GpuResources::Prepare(*b.mesh);
    if (!g || b.subMesh >= static_cast<int>(g->ranges.size())) return -1;
    auto [start, count] = g->ranges[static_cast<size_t>(b.subMesh)];
    glBindVertexArray(g->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Set again for every batch, because the pointers contain b.first and the same mesh may appear
    // in batches that start elsewhere in the instance buffer.
    InstanceAttribs(b.first, kMeshInstanceLocs, 5, sizeof(InstanceData), 0);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(start) * 4), static_cast<GLsizei>(b.count));
    return static_cast<int>(count);
}

// Draws batches in list order, choosing for each the smallest program variant that covers it. The
// program comes first, then the material, whose uniforms go to the current program, and then the
// fixed state.
void GlRenderer::DrawBatches(const std::vector<Batch>& batches, const FrameUniforms& fu, RenderStats& stats) {
    uint8_t fog = 0;
    // fogParams.z selects the mode: 0 for none, 1 for linear, 2 for exponential. A value of 2
    // gives 4 | 8 = 12, and a textured material raises that to 13.
    if (fu.fogParams.z > 0.5f) fog = kFeatureFog | (fu.fogParams.z > 1.5f ? kFeatureFogExp : 0);
    for (const Batch& b : batches) {
        uint8_t features = fog;
        const MaterialParams& mp = b.material->params();
        if (mp.baseMap) features |= kFeatureTexture;
        if (mp.windSpeed != 0.0f) features |= kFeatureWind;
        if (shadowValid_ && b.receiveShadows) features |= kFeatureShadows;
        GlProgram& p = UseProgram(ProgramFor(b), features, fu);
        if (!p.id) continue;
        ApplyMaterial(p, *b.material);
        SetBlend(BlendFor(*b.material));
        SetDepthWrite(DepthWriteFor(*b.material));
        SetCull(b.kind != DrawKind::Billboard && b.material->shader()->cull() == CullMode::Back);
        int indices = b.kind == DrawKind::Mesh ? DrawMesh(b) : DrawStream();
        if (indices < 0) continue;
        // A mesh returns the indices of one instance, so 36 indices drawn 10 times count as 12 *
        // 10 = 120 triangles. A stream range already contains all its pieces and is counted once.
        stats.triangles += indices / 3 * (b.kind == DrawKind::Mesh ? static_cast<int>(b.count) : 1);
        ++stats.drawCalls;
        stats.instances += static_cast<int>(b.count);
    }
}

// Creates the depth texture and framebuffer on first use, and on later calls gives the same
// texture new storage of the requested size, which discards its contents. Returns false, after
// logging, if the framebuffer is incomplete, and leaves it bound either way.
bool GlRenderer::EnsureDepthTarget(unsigned& tex, unsigned& fbo, int size) {
    if (!tex) glGenTextures(1, &tex);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With a compare mode, a lookup returns the result of a depth comparison, and linear filtering
    // blends neighbouring results into a softer edge. GLES 3 also requires it here: a depth
    // texture with linear filters and no compare mode is incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);
    if (!fbo) glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) Log::Error("shadow map framebuffer incomplete; shadows off");
    return ok;
}

// Draws a list as depth only into the framebuffer the caller has bound and prepared. It starts by
// forgetting all cached state and raising stamp_, so the depth program receives this call's light
// matrix.
void GlRenderer::DrawCasters(const DrawList& list, const Mat4& lightViewProj, RenderStats& stats) {
    blend_ = depthWrite_ = cull_ = -1;
    program_ = 0;
    material_ = nullptr;
    ++stamp_;
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDisable(GL_SCISSOR_TEST);
    SetDepthWrite(true);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    SetBlend(kOpaque);
    // Casters are closed (or flat and facing the sky): the faces towards the light make the map.
    glFrontFace(GL_CW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, more on steep faces, so that a lit surface does
    // not shadow itself through rounding.
    glPolygonOffset(1.5f, 3.0f);
    UploadInstances(list, Vec3(1, 0, 0), Vec3(0, 1, 0), true);
    FrameUniforms fu;
    fu.viewProj = lightViewProj;
    GlProgram& p = UseProgram(ProgramId::Depth, 0, fu);
    if (p.id) {
        for (const auto* batches : {&list.opaque(), &list.transparent()}) {
            for (const Batch& b : *batches) {
                if (b.kind == DrawKind::Billboard) continue;
                SetCull(b.material->shader()->cull() == CullMode::Back);
                int indices = b.kind == DrawKind::Mesh ? DrawMesh(b) : DrawStream();
                if (indices < 0) continue;
                stats.shadowTriangles += indices / 3 * (b.kind == DrawKind::Mesh ? static_cast<int>(b.count) : 1);
                ++stats.drawCalls;
                ++stats.shadowDrawCalls;
            }
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

// Builds the shadow map from two layers. A non-null `resting` redraws the stored depth of the
// still casters; null reuses what an earlier call stored, which fits only while lightViewProj
// stays the same. `moving` is drawn on every call that has a usable target.
void GlRenderer::RenderShadowMap(const DrawList* resting, const DrawList& moving, const Mat4& lightViewProj,
                                 int resolution, RenderStats& stats) {
    if (shadowSize_ != resolution) {
        if (!EnsureDepthTarget(shadowTexs_[0], shadowFbos_[0], resolution) ||
            !EnsureDepthTarget(shadowTexs_[1], shadowFbos_[1], resolution) ||
            !EnsureDepthTarget(restingTex_, restingFbo_, resolution)) {
            // A size of -1 equals no real resolution, so the next call tries to create the targets
            // again.
            shadowSize_ = -1;
            shadowValid_ = false;
            return;
        }
        shadowSize_ = resolution;
        // New storage holds no depth, so the resting layer counts as absent until a list is passed
        // in again.
        restingValid_ = false;
    }
    if (shadowSize_ <= 0) return;
    if (resting) {
        glBindFramebuffer(GL_FRAMEBUFFER, restingFbo_);
        glDisable(GL_SCISSOR_TEST);
        // glClear obeys the depth mask, so writes must be on or the old depth would remain.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(*resting, lightViewProj, stats);
        restingValid_ = true;
    }
    // The map starts as the resting casters' depth; the moving ones draw over it. (The scissor
    // box of an earlier camera pass would clip the copy.)
    shadowIndex_ = 1 - shadowIndex_;
    // The two maps alternate, so this call writes to a different texture from the one the previous
    // call filled, which earlier draws may still be sampling.
    const unsigned target = shadowFbos_[shadowIndex_];
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glDisable(GL_SCISSOR_TEST);
    if (restingValid_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, restingFbo_);
        // Depth can only be copied with GL_NEAREST and between equal formats; EnsureDepthTarget
        // gives all three targets the same format and size.
        glBlitFramebuffer(0, 0, shadowSize_, shadowSize_, 0, 0, shadowSize_, shadowSize_, GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    } else {
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    DrawCasters(moving, lightViewProj, stats);
    // Start rasterising the map now, while the camera pass is still being gathered on the CPU.
    glFlush();
    shadowValid_ = true;
}

// Starts a camera pass on a rectangle of the target. Cached state is dropped first, since code
// outside the pass may have changed GL. The scissor and colour mask are set before the clear
// because glClear obeys both, which confines it to the rectangle.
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
        // The clear would leave depth untouched with the mask off; going through the setter also
        // keeps the cache correct.
        SetDepthWrite(true);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits) glClear(bits);
}

// Fills the background with one triangle. The program is bound directly, as it takes no frame
// uniforms, and program_ is updated so that the next UseProgram notices the change.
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
    // No attribute arrays are enabled in emptyVao_; the vertex shader has to produce the three
    // corners itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

// Runs the camera pass: opaque batches, then the sky if both colours are given, then transparent
// ones, which need the sky already behind them to blend with. Both batch calls share a single
// upload, and the stream cursor carries on from the first into the second.
void GlRenderer::Draw(const DrawList& list, const FrameUniforms& fu, const Color* skyTop, const Color* skyHorizon,
                      RenderStats& stats) {
    ++stamp_;
    if (!shadowTexs_[0]) {
        // Programs sample a depth texture even when shadows are off: make a tiny one.
        RenderShadowMap(nullptr, DrawList(), Mat4(1.0f), 1, stats);
        shadowValid_ = false;
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexs_[shadowIndex_]);
    glActiveTexture(GL_TEXTURE0);
    UploadInstances(list, fu.cameraRight, fu.cameraUp, false);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    DrawBatches(list.opaque(), fu, stats);
    if (skyTop && skyHorizon) DrawSky(*skyTop, *skyHorizon);
    // Let the rasteriser threads start on the opaque part while the rest is prepared.
    glFlush();
    glEnable(GL_DEPTH_TEST);
    DrawBatches(list.transparent(), fu, stats);
    glBindVertexArray(0);
}

// Puts GL back to plain settings on the default framebuffer, with counter-clockwise fronts and no
// depth test, for whatever draws next. The caches are reset to match.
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
    // A map serves only until the pass ends; later draws go without shadows until RenderShadowMap
    // has run again.
    shadowValid_ = false;
}

} // namespace engine
