/*
 * Turns a finished UI draw list into GLES3 draw calls and owns the few GL objects this takes. They
 * live in one file-wide record, which Draw fills on first use through Init and Release clears, so
 * a later Draw starts afresh. Draw uploads the vertices in one go, then walks the batches in list
 * order, changing only the clip, the textures and, where needed, the matrix between calls. The
 * texture functions work without Init, and Init itself uses one to make the white texture.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/core/Log.h"
#include "engine/ui/UiDrawList.h"

#include <GLES3/gl3.h>
#include <SDL_video.h>

#include <glm/gtc/type_ptr.hpp>

#include <string>
#include <vector>

namespace engine {

namespace {

// The attribute locations are fixed here and must match the pointers Init sets up.
const char* kVertex = R"(#version 300 es
uniform mat4 uViewProj;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aFlags;
out vec2 vUv;
out vec4 vColor;
out vec2 vFlags;
void main() {
    vUv = aUv;
    vColor = aColor;
    vFlags = aFlags;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The clip is (left, bottom, right, top) in framebuffer pixels, with y counted upwards as in
// gl_FragCoord. A font flag byte of 2 arrives as 2/255, becomes 2.0 again and picks uFont1. Font
// pages hold coverage only, so they give white with that alpha. Grey is computed after the tint
// and leaves alpha alone.
const char* kFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uSprite;
uniform sampler2D uFont0;
uniform sampler2D uFont1;
uniform sampler2D uFont2;
uniform sampler2D uFont3;
uniform vec4 uClip;
in vec2 vUv;
in vec4 vColor;
in vec2 vFlags;
out vec4 fragColor;
void main() {
    vec2 p = gl_FragCoord.xy;
    if (p.x < uClip.x || p.y < uClip.y || p.x > uClip.z || p.y > uClip.w) discard;
    // 0: the sprite; 1 to 4: a font page of the batch (the flag is a byte, read normalised).
    float f = vFlags.y * 255.0;
    vec4 c;
    if (f < 0.5) c = texture(uSprite, vUv);
    else if (f < 1.5) c = vec4(1.0, 1.0, 1.0, texture(uFont0, vUv).r);
    else if (f < 2.5) c = vec4(1.0, 1.0, 1.0, texture(uFont1, vUv).r);
    else if (f < 3.5) c = vec4(1.0, 1.0, 1.0, texture(uFont2, vUv).r);
    else c = vec4(1.0, 1.0, 1.0, texture(uFont3, vUv).r);
    c *= vColor;
    if (vFlags.x > 0.5) c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
    fragColor = c;
}
)";

struct Gl {
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0, white = 0;
    GLint uViewProj = -1, uClip = -1, uSprite = -1, uFont[UiBatch::kFontSlots] = {-1, -1, -1, -1};
    size_t vboBytes = 0;
    uint32_t iboQuads = 0;
    int drawCalls = 0;
    // Set when compiling or linking fails, so that Draw does not try again every frame; only
    // Release clears it.
    bool failed = false;
} G;

// Returns 0 on failure, after logging the driver's message cut to fit the buffer.
GLuint Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("ui: shader does not compile: {}", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Does its work once, then answers from the record. It needs a current context, which Draw checks
// first.
bool Init() {
    if (G.program) return true;
    if (G.failed) return false;
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    if (!vs || !fs) {
        G.failed = true;
        return false;
    }
    G.program = glCreateProgram();
    glAttachShader(G.program, vs);
    glAttachShader(G.program, fs);
    glLinkProgram(G.program);
    // The program keeps what it needs, so the shader objects can go whether or not linking
    // succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(G.program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("ui: shader does not link");
        glDeleteProgram(G.program);
        G.program = 0;
        G.failed = true;
        return false;
    }
    G.uViewProj = glGetUniformLocation(G.program, "uViewProj");
    G.uClip = glGetUniformLocation(G.program, "uClip");
    G.uSprite = glGetUniformLocation(G.program, "uSprite");
    for (int i = 0; i < UiBatch::kFontSlots; ++i)
        G.uFont[i] = glGetUniformLocation(G.program, ("uFont" + std::to_string(i)).c_str());
    glGenVertexArrays(1, &G.vao);
    glGenBuffers(1, &G.vbo);
    glGenBuffers(1, &G.ibo);
    glBindVertexArray(G.vao);
    glBindBuffer(GL_ARRAY_BUFFER, G.vbo);
    // Bound while the vertex array is bound, which therefore remembers it: Draw binds only the
    // vertex array to get its indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, G.ibo);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    // A vertex is a position at byte 0 (three floats), texture coordinates at 12 (two floats), a
    // colour at 20 (four bytes) and flags at 24 (two bytes). A change to the layout of UiVertex
    // has to be repeated in these offsets.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(20));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(24));
    glBindVertexArray(0);
    const uint8_t white[4] = {255, 255, 255, 255};
    G.white = UiRenderer::CreateTexture(1, 1, white, false);
    return true;
}

// Makes the index buffer cover at least `quads` quads. G.vao must be bound, since the index buffer
// binding belongs to it. Sizes double from 1024, so 3000 quads give 4096. The pattern never
// depends on the frame, so the content is rewritten only to grow.
void EnsureIndices(uint32_t quads) {
    if (quads <= G.iboQuads) return;
    uint32_t n = 1024;
    while (n < quads) n *= 2;
    std::vector<uint32_t> idx(static_cast<size_t>(n) * 6);
    for (uint32_t q = 0; q < n; ++q) {
        uint32_t v = q * 4;
        uint32_t* o = &idx[static_cast<size_t>(q) * 6];
        // Two triangles sharing the diagonal from corner 0 to corner 2; quad 2 gives 8, 9, 10 and
        // 8, 10, 11.
        o[0] = v, o[1] = v + 1, o[2] = v + 2, o[3] = v, o[4] = v + 2, o[5] = v + 3;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    G.iboQuads = n;
}

/// The GL state the UI pass changes, read before and written back after.
struct SavedState {
    GLboolean blend, depthTest, depthMask, scissor, cull;
    GLint srcRgb, dstRgb, srcA, dstA, eqRgb, eqA;
    GLint program, arrayBuffer, vao, activeTexture;
    GLint tex[1 + UiBatch::kFontSlots];

    void Save() {
        blend = glIsEnabled(GL_BLEND);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        cull = glIsEnabled(GL_CULL_FACE);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcA);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &dstA);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &eqRgb);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &eqA);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        // Has to be read before the loop, which moves the active unit.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        for (int i = 0; i <= UiBatch::kFontSlots; ++i) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &tex[i]);
        }
    }
    static void Set(GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); }
    void Restore() const {
        Set(GL_BLEND, blend);
        Set(GL_DEPTH_TEST, depthTest);
        Set(GL_SCISSOR_TEST, scissor);
        Set(GL_CULL_FACE, cull);
        glDepthMask(depthMask);
        glBlendFuncSeparate(static_cast<GLenum>(srcRgb), static_cast<GLenum>(dstRgb), static_cast<GLenum>(srcA),
                            static_cast<GLenum>(dstA));
        glBlendEquationSeparate(static_cast<GLenum>(eqRgb), static_cast<GLenum>(eqA));
        glUseProgram(static_cast<GLuint>(program));
        glBindVertexArray(static_cast<GLuint>(vao));
        // This binding is not part of the vertex array, so it needs restoring on its own.
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        for (int i = UiBatch::kFontSlots; i >= 0; --i) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(tex[i]));
        }
        glActiveTexture(static_cast<GLenum>(activeTexture));
    }
};

} // namespace

bool UiRenderer::hasContext() { return SDL_GL_GetCurrentContext() != nullptr; }

// The caller owns the returned name and gives it back through DeleteTexture.
uint32_t UiRenderer::CreateTexture(int width, int height, const uint8_t* pixels, bool singleChannel) {
    if (!hasContext() || width <= 0 || height <= 0) return 0;
    GLint prev = 0, align = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &prev);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are tightly packed: a one-channel row of 5 pixels is 5 bytes, where GL's default
    // alignment of 4 would step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum fmt = singleChannel ? GL_RED : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, singleChannel ? GL_R8 : GL_RGBA8, width, height, 0, fmt, GL_UNSIGNED_BYTE, pixels);
    // There are no mipmaps, and GL's default minifying filter would need them for the texture to
    // be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, align);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(prev));
    return t;
}

void UiRenderer::UpdateTexture(uint32_t texture, int x, int y, int width, int height, const uint8_t* pixels,
                               bool singleChannel, int rowLength) {
    if (!hasContext() || !texture || width <= 0 || height <= 0) return;
    GLint prev = 0, align = 4, row = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &prev);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &row);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Lets the source be a window in a wider image: with rowLength 512 and width 20, GL still
    // steps 512 pixels from row to row. 0 means rows of `width` pixels.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, singleChannel ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, row);
    glPixelStorei(GL_UNPACK_ALIGNMENT, align);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(prev));
}

void UiRenderer::DeleteTexture(uint32_t texture) {
    if (hasContext() && texture) {
        GLuint t = texture;
        glDeleteTextures(1, &t);
    }
}

void UiRenderer::Draw(const UiDrawList& list, int width, int height) {
    // Reset before the early return, so lastDrawCalls reports 0 when nothing was drawn.
    G.drawCalls = 0;
    if (list.batches().empty() || !hasContext() || width <= 0 || height <= 0 || !Init()) return;
    SavedState saved;
    saved.Save();

    glEnable(GL_BLEND);
    // Colours are straight, so RGB is weighted by source alpha. The alpha channel adds up coverage
    // instead: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(G.program);
    glUniform1i(G.uSprite, 0);
    for (int i = 0; i < UiBatch::kFontSlots; ++i) glUniform1i(G.uFont[i], 1 + i);
    glBindVertexArray(G.vao);
    glBindBuffer(GL_ARRAY_BUFFER, G.vbo);
    EnsureIndices(list.quadCount());
    size_t bytes = list.vertices().size() * sizeof(UiVertex);
    // Takes twice the need, so a slowly growing UI seldom raises the size: 60000 bytes give
    // 120000, kept until a frame needs more.
    if (bytes > G.vboBytes) G.vboBytes = bytes * 2;
    // Orphans last frame's storage so the driver need not wait for it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(G.vboBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.vertices().data());

    // Lies outside the matrix list, so the first batch uploads its matrix; later ones do so only
    // when the index changes.
    int vp = -1;
    for (const UiBatch& b : list.batches()) {
        if (b.viewProjection != vp) {
            vp = b.viewProjection;
            glUniformMatrix4fv(G.uViewProj, 1, GL_FALSE, glm::value_ptr(list.viewProjections()[static_cast<size_t>(vp)]));
        }
        glUniform4f(G.uClip, b.clip.x, b.clip.y, b.clip.z, b.clip.w);
        glActiveTexture(GL_TEXTURE0);
        // White leaves the vertex colour unchanged, which is how an untextured quad gets its plain
        // colour.
        glBindTexture(GL_TEXTURE_2D, b.spriteTexture ? b.spriteTexture : G.white);
        for (int i = 0; i < UiBatch::kFontSlots; ++i) {
            glActiveTexture(GL_TEXTURE1 + static_cast<GLenum>(i));
            // Slots this batch does not use get white, in place of a page left bound by an earlier
            // batch.
            glBindTexture(GL_TEXTURE_2D, i < b.fontCount ? b.fontTextures[i] : G.white);
        }
        // The last argument is a byte offset into the index buffer: firstQuad 10 starts at 10 * 6
        // * 4 = 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
        ++G.drawCalls;
    }
    saved.Restore();
}

// Without a context the names are only forgotten. Resetting the record also clears `failed` and
// the buffer sizes, so the next Draw builds everything again.
void UiRenderer::Release() {
    if (hasContext()) {
        if (G.program) glDeleteProgram(G.program);
        if (G.vao) glDeleteVertexArrays(1, &G.vao);
        if (G.vbo) glDeleteBuffers(1, &G.vbo);
        if (G.ibo) glDeleteBuffers(1, &G.ibo);
        DeleteTexture(G.white);
    }
    G = Gl{};
}

int UiRenderer::lastDrawCalls() { return G.drawCalls; }

} // namespace engine
