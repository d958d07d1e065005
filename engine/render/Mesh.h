#pragma once
#include "engine/core/Bounds.h"
#include "engine/core/MathTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct GpuMesh;

/// Triangle geometry in local units: positions, normals, UVs, vertex colours and one index list per
/// sub-mesh (material slot). Shared by renderers through std::shared_ptr; the GPU copy is made on
/// first draw and kept for the run (re-uploaded when `version()` changes).
class Mesh {
public:
    Mesh();
    explicit Mesh(std::string name);
    /// A deep copy of the geometry (no GPU data).
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    void SetVertices(std::vector<Vec3> v);
    /// Missing normals, UVs or colours default to up, (0, 0) and white.
    void SetNormals(std::vector<Vec3> n);
    void SetUVs(std::vector<Vec2> uv);
    void SetColors(std::vector<Color> c);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    /// Triangle indices of one sub-mesh, three per triangle, clockwise seen from the front.
    const std::vector<uint32_t>& GetTriangles(int subMesh = 0) const;
    void SetTriangles(std::vector<uint32_t> indices, int subMesh = 0);
    int triangleCount() const;

    void RecalculateBounds();
    /// Smooth normals from the triangles (flat-shaded meshes keep their own).
    void RecalculateNormals();
    const Bounds& bounds() const { return bounds_; }

    /// Streams the buffers each change (lines, trails, morphs) instead of keeping them static.
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }
    /// Empties the geometry, keeping the allocations (dynamic meshes rebuilt every frame).
    void Clear();
    /// Changes after any edit; unique across meshes. The GPU copy follows it.
    uint64_t version() const { return version_; }
    void Touch();

    /// Renderer-owned GPU state (buffers); null until first drawn.
    GpuMesh* gpu() const { return gpu_.get(); }
    void SetGpu(std::unique_ptr<GpuMesh> g) const;

    // Direct access for builders that fill the arrays in place; call Touch() after.
    std::vector<Vec3>& editVertices() { return vertices_; }
    std::vector<Vec3>& editNormals() { return normals_; }
    std::vector<Vec2>& editUVs() { return uv_; }
    std::vector<Color>& editColors() { return colors_; }
    std::vector<uint32_t>& editTriangles(int subMesh = 0);

private:
    std::string name_;
    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<uint32_t>> subMeshes_{1};
    Bounds bounds_;
    uint64_t version_;
    bool dynamic_ = false;
    mutable std::unique_ptr<GpuMesh> gpu_;
};

} // namespace engine
