#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Mesh;
class Texture;

/// Interleaved vertex of every mesh buffer: 36 bytes.
struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
    /// The flash (rgb, weight in a) of the renderer a merged vertex came from; a mesh's own
    /// vertices keep 0 (instanced draws take the flash per instance).
    uint8_t flash[4];
};

/// GL buffers of one mesh: one interleaved vertex buffer, one index buffer holding every sub-mesh.
struct GpuMesh {
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ibo = 0;
    uint64_t version = 0;
    /// Context generation the names belong to.
    uint32_t generation = 0;
    size_t vboBytes = 0;
    size_t iboBytes = 0;
    /// Per sub-mesh: first index and index count.
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    /// CPU copy of the buffers, kept for small meshes that are merged on the CPU each frame.
    std::vector<GpuVertex> vertices;
    std::vector<uint32_t> indices;
};

/// A GL texture and, for render targets, its framebuffer and depth buffer.
struct GpuTexture {
    unsigned tex = 0;
    unsigned fbo = 0;
    unsigned depth = 0;
    uint64_t version = 0;
    uint32_t generation = 0;
};

/// Attribute locations shared by every program.
enum GpuAttrib : unsigned {
    kAttribPosition = 0,
    kAttribNormal = 1,
    kAttribUV = 2,
    kAttribColor = 3,
    /// Per instance: three rows of the object-to-world matrix, a colour, then a flash.
    kAttribModel0 = 4,
    kAttribModel1 = 5,
    kAttribModel2 = 6,
    kAttribInstanceColor = 7,
    kAttribInstanceFlash = 8,
};

/// Uploads meshes and textures on demand and frees their GL names. GL calls happen only while a
/// context is live (a Window exists); otherwise every call is a no-op and names read as 0.
class GpuResources {
public:
    static bool live();
    /// Set by the renderer when the GL context comes and goes. Names made under an earlier context
    /// are dropped (never deleted) and made again on next use.
    static void SetLive(bool live);

    /// Makes the mesh's buffers current (uploads when missing or stale). Null when not live.
    /// Meshes of up to `keepCpuCopyUpTo` vertices also keep their interleaved data on the CPU.
    static GpuMesh* Prepare(const Mesh& mesh, int keepCpuCopyUpTo = 512);
    /// The texture's GL name, uploaded or refreshed when stale; 0 when not live.
    static unsigned TextureName(const Texture& texture);
    /// The framebuffer of a render target (made on demand); 0 when not live or not a target.
    static unsigned Framebuffer(const Texture& target);

    static void Release(std::unique_ptr<GpuMesh> mesh);
    static void Release(std::unique_ptr<GpuTexture> texture);

    /// Bytes uploaded since start (meshes and textures), for the cache tests and benches.
    static uint64_t uploadedBytes();
    static int meshUploads();
};

} // namespace engine
