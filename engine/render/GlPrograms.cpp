/*
 * Builds the renderer's GLSL programs on demand from shared source strings. A program is a family
 * (ProgramId) plus a mask of features, and each becomes a #define that switches blocks of the
 * shared text on or off. Get drops the features a family cannot use, looks up the slot, and on
 * first use assembles, compiles and links the two stages; Locate then records the uniform
 * locations and sets the texture units. Everything here needs a current GL context.
 */
#include "engine/render/GlPrograms.h"

#include "engine/core/Log.h"
#include "engine/render/GpuResources.h"

#include <GLES3/gl3.h>

#include <string>

namespace engine {

namespace {

// The #version directive has to be the very first text of a GLSL ES shader, so the string starts
// right after the opening bracket and Get puts it ahead of all defines. Fragment shaders have no
// default float precision, and a uniform used in both stages must have the same precision in each,
// hence the shared highp lines.
const char* kHeader = R"(#version 300 es
precision highp float;
precision highp int;
)";

// Fog amount at a distance, computed per vertex: (start, end or density, mode 1 linear / 2 exp).
const char* kFogVS = R"(
float FogFactor(float d) {
#ifdef FOG_EXP
    return 1.0 - exp(-uFogParams.y * d);
#else
    return clamp((d - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
#endif
}
)";

// Mesh vertex stage: instanced object-to-world rows, wind sway, water waves, shadow coordinates.
const char* kMeshVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iFlash;
uniform mat4 uViewProj;
uniform vec4 uMainST;
uniform vec2 uWind;
uniform float uTime;
uniform vec3 uCameraPos;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vFlash;
out float vFog;
#if defined(GROUND) || defined(WATER)
// Lit per vertex: exact on a flat ground, and the gentle waves need no more.
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec3 vAmbient;
out vec3 vDirect;
#endif
#if defined(GROUND) && defined(SHADOWS)
uniform mat4 uShadowMatrix;
out vec3 vShadowPos;
#endif
#ifdef WATER
out float vFresnel;
#endif
void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
#ifdef FLAT
    vec3 n = vec3(0.0, 1.0, 0.0); // facets come from screen derivatives
#else
    mat3 m = transpose(mat3(iRow0.xyz, iRow1.xyz, iRow2.xyz));
    // Cofactor matrix = inverse transpose up to scale: right for non-uniform scale.
    mat3 nm = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float handed = sign(dot(m[0], cross(m[1], m[2])));
    vec3 n = normalize(nm * aNormal) * handed;
#endif
#ifdef WIND
    {
        float h = max(aPos.y, 0.0);
        float phase = world.x * 0.7 + world.z * 0.5;
        float w = uTime * uWind.y * 6.2831853 + phase;
        world.xz += vec2(sin(w), cos(w * 0.8)) * uWind.x * 0.05 * h;
    }
#endif
#ifdef WATER
    float wave = sin(world.x * 0.9 + uTime * 1.6) * 0.06 + cos(world.z * 0.7 + uTime * 1.3) * 0.06;
    world.y += wave;
    n = normalize(vec3(-cos(world.x * 0.9 + uTime * 1.6) * 0.054, 1.0, sin(world.z * 0.7 + uTime * 1.3) * 0.042));
    vUV = aUV * uMainST.xy + uMainST.zw + vec2(uTime * 0.015, uTime * 0.01);
#else
    vUV = aUV * uMainST.xy + uMainST.zw;
#endif
    vWorldPos = world;
    vNormal = n;
    vColor = aColor * iColor;
    vFlash = vec4(iFlash.rgb, clamp(iFlash.a, 0.0, 1.0));
#if defined(GROUND) || defined(WATER)
    vAmbient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vDirect = uLightColor * max(dot(n, -uLightDir), 0.0);
#endif
#if defined(GROUND) && defined(SHADOWS)
    vShadowPos = (uShadowMatrix * vec4(world + n * 0.04, 1.0)).xyz;
#endif
#ifdef WATER
    vFresnel = pow(1.0 - max(dot(n, normalize(uCameraPos - world)), 0.0), 3.0);
#endif
#ifdef FOG
    vFog = FogFactor(length(world - uCameraPos));
#endif
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Shared fragment helpers: soft shadows, hemisphere ambient, fog.
const char* kCommonFS = R"(
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec4 uShadowParams;
uniform mat4 uShadowMatrix;
uniform highp sampler2DShadow uShadowMap;
uniform vec4 uBaseColor;
uniform vec4 uEmission;
uniform vec4 uTint;
uniform float uOpacity;
uniform sampler2D uBaseMap;
// Light reaching a point of the shadow map's space, and at a surface point (`n` pushes the lookup
// off the surface against acne). Outside a flat ground the shadow
// coordinates are made here rather than per vertex: the rasteriser sets up each varying for every
// triangle on one thread, while pixels spread over all of them.
float ShadowOf(vec3 p) {
#ifdef SHADOWS
    // One bilinear-filtered compare: a 2 x 2 texel footprint, which on the 512 map is as soft as
    // two taps on a 1024 one were, at half the work a pixel.
    float s = texture(uShadowMap, p);
    // Outside the map (beyond the shadow distance) counts as lit.
    vec2 edge = step(abs(p.xy - 0.5), vec2(0.5));
    return mix(1.0, s, uShadowParams.x * edge.x * edge.y);
#else
    return 1.0;
#endif
}
float ShadowAt(vec3 world, vec3 n) {
#ifdef SHADOWS
    return ShadowOf((uShadowMatrix * vec4(world + n * 0.04, 1.0)).xyz);
#else
    return 1.0;
#endif
}
// Soft shoulder above 0.8 so bright lit faces keep their facets instead of clipping flat.
vec3 Shoulder(vec3 c) {
    vec3 over = max(c - 0.8, 0.0);
    return min(c, vec3(0.8)) + 0.2 * over / (over + 0.2);
}
vec3 Ambient(vec3 n) { return mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5); }
vec4 BaseSample(vec2 uv) {
#ifdef TEXTURE
    return texture(uBaseMap, uv);
#else
    return vec4(1.0);
#endif
}
vec3 Fog(vec3 c, float f) {
#ifdef FOG
    return mix(c, uFogColor, f);
#else
    return c;
#endif
}
)";

// Mesh fragment stage, with three ways to a colour: GROUND and WATER take light from the vertices,
// UNLIT takes none, and the rest are lit per pixel. Emission is added after Shoulder, so it is not
// compressed; Shoulder itself maps a lit value of 1.0 to 0.9. GHOST scales alpha from 0.3 where
// the surface faces the camera up to 1 at its rim. Fog comes last, after tint and GRAYSCALE, so a
// grey object still fades into the coloured fog.
const char* kMeshFS = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vFlash;
in float vFog;
#if defined(GROUND) || defined(WATER)
in vec3 vAmbient;
in vec3 vDirect;
#endif
#if defined(GROUND) && defined(SHADOWS)
in vec3 vShadowPos;
#endif
#ifdef WATER
in float vFresnel;
#endif
out vec4 fragColor;
void main() {
    vec4 albedo = BaseSample(vUV) * vColor * uBaseColor;
    albedo.rgb = mix(albedo.rgb, vFlash.rgb, vFlash.a); // a struck fighter's flash, lit like its colour
#if defined(GROUND) || defined(WATER)
    // Lighting came from the vertices: a pixel pays for its texture, its shadow and the fog.
#if defined(GROUND) && defined(SHADOWS)
    float sh = ShadowOf(vShadowPos);
#else
    float sh = 1.0;
#endif
    vec3 col = Shoulder(albedo.rgb * (vAmbient + vDirect * sh)) + uEmission.rgb;
    float alpha = albedo.a;
#ifdef WATER
    col = mix(col, vec3(0.9, 0.98, 1.0), vFresnel * 0.45);
    alpha = mix(alpha, 1.0, vFresnel * 0.5);
#endif
#else
#ifdef FLAT
    vec3 n = normalize(cross(dFdy(vWorldPos), dFdx(vWorldPos)));
    if (dot(n, uCameraPos - vWorldPos) < 0.0) n = -n;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#endif
    vec3 viewDir = normalize(uCameraPos - vWorldPos);
#ifdef UNLIT
    vec3 col = albedo.rgb + uEmission.rgb;
    float alpha = albedo.a;
#else
    float ndl = max(dot(n, -uLightDir), 0.0);
    float sh = ShadowAt(vWorldPos, n);
    vec3 col = Shoulder(albedo.rgb * (Ambient(n) + uLightColor * ndl * sh)) + uEmission.rgb;
    float alpha = albedo.a;
#endif
#ifdef GHOST
    float rim = 1.0 - abs(dot(n, viewDir));
    col = mix(col, vec3(1.0), rim * 0.35);
    alpha *= 0.3 + 0.7 * rim * rim;
#endif
#endif
    col *= uTint.rgb;
#ifdef GRAYSCALE
    col = vec3(dot(col, vec3(0.299, 0.587, 0.114)));
#endif
    fragColor = vec4(Fog(col, vFog), alpha * uTint.a * uOpacity);
}
)";

// Makes one oversized triangle from gl_VertexID without any vertex attributes: ids 0, 1 and 2 give
// (-1, -1), (3, -1) and (-1, 3), which covers the whole clip square. vT runs from 0 at the bottom
// of the view to 1 at its top. The depth stays just under 1, so it can pass a less-than test
// against a depth buffer cleared to 1.
const char* kSkyVS = R"(
out float vT;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vT = p.y * 0.5 + 0.5;
    // At the far plane: drawn after the opaque queue, only uncovered pixels pay for it.
    gl_Position = vec4(p, 0.99999, 1.0);
}
)";

// The gradient lives in screen space: the horizon colour sits at the bottom edge of the view
// however the camera is pitched.
const char* kSkyFS = R"(
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
in float vT;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uSkyHorizon, uSkyTop, smoothstep(0.0, 1.0, vT)), 1.0); }
)";

// Attribute locations match those of kMeshVS, so the same vertex and instance layout feeds both;
// change them together. Wind and waves are not applied, so a swaying mesh is drawn here in its
// rest shape.
const char* kDepthVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
uniform mat4 uViewProj;
void main() {
    vec4 p = vec4(aPos, 1.0);
    gl_Position = uViewProj * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
}
)";

// Writes no colour; depth comes from rasterisation alone. The stage still has to exist, because
// GLSL ES programs do not link without a fragment shader.
const char* kDepthFS = R"(
void main() {}
)";

// Returns a shader the caller must delete, or 0 after logging the compiler's message. `what` is
// used only in that message.
unsigned Compile(GLenum type, const std::string& src, const char* what) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    // GL copies the text during this call, so `src` may be a temporary. The null length array
    // means the string is read up to its terminator.
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        Log::Error("shader {} ({}): {}", what, type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// What sets one program family apart: its own defines and the two stage bodies.
struct Source {
    const char* name;
    const char* defines;
    const char* vs;
    const char* fs;
    // Adds kCommonFS to the fragment stage and the fog function with its uniform to the vertex
    // stage. Bodies that call those helpers, as the mesh ones do, will not compile without it.
    bool common;
};

/// Features each family can use (others are ignored when asked for).
uint8_t Supported(ProgramId id) {
    switch (id) {
    case ProgramId::Sky:
    case ProgramId::Depth: return 0;
    // No shadows: the UNLIT path of kMeshFS never looks at the shadow map. Clearing the bit lets
    // requests with and without shadows share one program.
    case ProgramId::Unlit: return kFeatureTexture | kFeatureFog | kFeatureFogExp | kFeatureWind;
    default: return kFeatureTexture | kFeatureShadows | kFeatureFog | kFeatureFogExp | kFeatureWind;
    }
}

// The mesh families share both stage bodies and differ only in their define; Lit has none and
// takes the default path through the text.
Source SourceOf(ProgramId id) {
    switch (id) {
    case ProgramId::Lit: return {"Lit", "", kMeshVS, kMeshFS, true};
    case ProgramId::LitFlat: return {"Lit Flat", "#define FLAT\n", kMeshVS, kMeshFS, true};
    case ProgramId::Unlit: return {"Unlit", "#define UNLIT\n", kMeshVS, kMeshFS, true};
    case ProgramId::Grayscale: return {"Grayscale", "#define GRAYSCALE\n", kMeshVS, kMeshFS, true};
    case ProgramId::Ghost: return {"Ghost", "#define GHOST\n", kMeshVS, kMeshFS, true};
    case ProgramId::Water: return {"Water", "#define WATER\n", kMeshVS, kMeshFS, true};
    case ProgramId::Ground: return {"Ground", "#define GROUND\n", kMeshVS, kMeshFS, true};
    case ProgramId::Sky: return {"Sky", "", kSkyVS, kSkyFS, false};
    case ProgramId::Depth: return {"Depth", "", kDepthVS, kDepthFS, false};
    case ProgramId::Count: break;
    }
    // Reached for Count or a value outside the enum, so that there is still a complete pair of
    // stages to return.
    return {"?", "", kDepthVS, kDepthFS, false};
}

// Runs after a successful link, since locations do not exist before that. A uniform the variant
// does not use gets -1, which GL silently ignores when a value is set, so code setting uniforms
// need not know the variant's features.
void Locate(GlProgram& p) {
    auto L = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    ProgramUniforms& u = p.u;
    u.viewProj = L("uViewProj");
    u.cameraPos = L("uCameraPos");
    u.cameraRight = L("uCameraRight");
    u.cameraUp = L("uCameraUp");
    u.time = L("uTime");
    u.lightDir = L("uLightDir");
    u.lightColor = L("uLightColor");
    u.ambientSky = L("uAmbientSky");
    u.ambientGround = L("uAmbientGround");
    u.fogParams = L("uFogParams");
    u.fogColor = L("uFogColor");
    u.shadowMatrix = L("uShadowMatrix");
    u.shadowParams = L("uShadowParams");
    u.shadowMap = L("uShadowMap");
    u.baseColor = L("uBaseColor");
    u.emission = L("uEmission");
    u.tint = L("uTint");
    u.opacity = L("uOpacity");
    u.mainST = L("uMainST");
    u.wind = L("uWind");
    u.baseMap = L("uBaseMap");
    u.skyTop = L("uSkyTop");
    u.skyHorizon = L("uSkyHorizon");
    // glUniform1i writes to the program in use, so this one has to be bound first. Sampler units
    // are program state and need setting only once.
    glUseProgram(p.id);
    // Fixed texture units: 0 = base map, 1 = shadow map.
    if (u.baseMap >= 0) glUniform1i(u.baseMap, 0);
    // Must differ from the base map's unit: samplers start at 0, and two of different types on one
    // unit make the draw call fail.
    if (u.shadowMap >= 0) glUniform1i(u.shadowMap, 1);
    // Leaves no program bound, so a caller that had one in use must bind it again after a Get that
    // built something.
    glUseProgram(0);
}

} // namespace

GlPrograms::~GlPrograms() {
    // Deleting a program is a GL call, so it is done only while GpuResources::live() holds.
    if (!GpuResources::live()) return;
    for (GlProgram& p : programs_)
        if (p.id) glDeleteProgram(p.id);
}

GlProgram& GlPrograms::Get(ProgramId id, uint8_t features) {
    // Masking comes before the index is computed, so requests that differ only in ignored features
    // land in the same slot.
    features &= Supported(id);
    // Each family owns a run of kFeatureCount slots and the mask is the offset within it; a new
    // feature bit needs kFeatureCount to grow with it.
    const int i = static_cast<int>(id) * kFeatureCount + features;
    GlProgram& p = programs_[i];
    // A variant that failed is not built again, so its error is logged once rather than every
    // frame. It keeps id 0, which callers have to check before drawing.
    if (p.id || tried_[i]) return p;
    tried_[i] = true;
    Source src = SourceOf(id);
    // Defines must come before the text that tests them, so `head` opens both stages.
    std::string head = std::string(kHeader) + src.defines;
    if (features & kFeatureTexture) head += "#define TEXTURE\n";
    if (features & kFeatureShadows) head += "#define SHADOWS\n";
    if (features & kFeatureFog) head += "#define FOG\n";
    // Only chooses the formula inside FogFactor. The mesh shaders call that function under FOG
    // alone, so this bit has no effect without kFeatureFog.
    if (features & kFeatureFogExp) head += "#define FOG_EXP\n";
    if (features & kFeatureWind) head += "#define WIND\n";
    std::string common = src.common ? kCommonFS : "";
    // The uniform is declared ahead of kFogVS, which reads it; kMeshVS does not declare it itself.
    std::string vsPrelude = src.common ? "uniform vec4 uFogParams;\n" + std::string(kFogVS) : "";
    // Both stages are compiled before either result is checked, so one run logs the errors of
    // both.
    GLuint vs = Compile(GL_VERTEX_SHADER, head + vsPrelude + src.vs, src.name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, head + common + src.fs, src.name);
    if (!vs || !fs) {
        // One stage may have compiled while the other failed; the good one is released here.
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return p;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    // The shaders are only marked for deletion while attached; GL frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(prog, sizeof(log), nullptr, log);
        Log::Error("shader {}: link failed: {}", src.name, log);
        glDeleteProgram(prog);
        return p;
    }
    // Set only after the link check, so a nonzero id means a usable program. Locate reads it,
    // which fixes the order of these two lines.
    p.id = prog;
    Locate(p);
    return p;
}

} // namespace engine
