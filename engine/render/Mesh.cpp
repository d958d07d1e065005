/*
 * Holds triangle geometry on the CPU and a version number that tells when a GPU copy is stale. The
 * geometry setters replace a whole array and take a new version; vertices must be set before
 * triangles, as SetTriangles checks indices against the current vertex count. Changes through the
 * edit accessors bypass both the version and the bounds, so the caller has to run Touch and, after
 * moving vertices, RecalculateBounds.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/GpuResources.h"

#include <cassert>

namespace engine {

namespace {
uint64_t NextVersion() {
    static uint64_t counter = 1;
    return ++counter;
}
} // namespace

Mesh::Mesh() : version_(NextVersion()) {}
Mesh::Mesh(std::string name) : name_(std::move(name)), version_(NextVersion()) {}

Mesh::Mesh(const Mesh& o)
    : name_(o.name_), vertices_(o.vertices_), normals_(o.normals_), uv_(o.uv_), colors_(o.colors_),
      subMeshes_(o.subMeshes_), bounds_(o.bounds_), version_(NextVersion()), dynamic_(o.dynamic_) {}

Mesh::~Mesh() {
    if (gpu_) GpuResources::Release(std::move(gpu_));
}

void Mesh::Touch() { version_ = NextVersion(); }

void Mesh::SetVertices(std::vector<Vec3> v) {
    vertices_ = std::move(v);
    RecalculateBounds();
    Touch();
}

void Mesh::SetNormals(std::vector<Vec3> n) {
    normals_ = std::move(n);
    Touch();
}

void Mesh::SetUVs(std::vector<Vec2> uv) {
    uv_ = std::move(uv);
    Touch();
}

void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    Touch();
}

// Shrinking drops the index lists at the end; growing adds empty ones.
void Mesh::SetSubMeshCount(int count) {
    if (count < 1) {
        Log::Warning("mesh {}: a mesh needs at least one sub-mesh (asked for {})", name_, count);
        count = 1;
    }
    subMeshes_.resize(static_cast<size_t>(count));
    Touch();
}

const std::vector<uint32_t>& Mesh::GetTriangles(int subMesh) const {
    static const std::vector<uint32_t> none;
    if (subMesh < 0 || subMesh >= subMeshCount()) return none;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

// The index must name an existing sub-mesh: unlike SetTriangles, this does not grow the list.
std::vector<uint32_t>& Mesh::editTriangles(int subMesh) {
    assert(subMesh >= 0 && subMesh < subMeshCount() && "Mesh::editTriangles: sub-mesh out of range");
    return subMeshes_[static_cast<size_t>(subMesh)];
}

// Trims a partial triangle (8 indices become 6) and grows the sub-mesh list as needed. One index
// out of range rejects the whole call, leaving the previous triangles and version as they were.
void Mesh::SetTriangles(std::vector<uint32_t> indices, int subMesh) {
    if (subMesh < 0) {
        Log::Warning("mesh {}: negative sub-mesh index {}", name_, subMesh);
        return;
    }
    if (indices.size() % 3 != 0) {
        Log::Warning("mesh {}: {} indices is not a whole number of triangles", name_, indices.size());
        indices.resize(indices.size() - indices.size() % 3);
    }
    for (uint32_t i : indices) {
        if (i >= vertices_.size()) {
            Log::Error("mesh {}: index {} is past the {} vertices; triangles ignored", name_, i, vertices_.size());
            return;
        }
    }
    if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
    Touch();
}

int Mesh::triangleCount() const {
    size_t n = 0;
    for (const auto& s : subMeshes_) n += s.size();
    return static_cast<int>(n / 3);
}

void Mesh::RecalculateBounds() {
    Bounds b = Bounds::Empty();
    for (const Vec3& v : vertices_) b.Encapsulate(v);
    // Without vertices the default Bounds() replaces the empty start value, as in Clear.
    if (b.isEmpty()) b = Bounds();
    bounds_ = b;
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vec3(0.0f));
    for (const auto& tris : subMeshes_) {
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const Vec3& a = vertices_[tris[i]];
            const Vec3& b = vertices_[tris[i + 1]];
            const Vec3& c = vertices_[tris[i + 2]];
            // Clockwise front faces in a left-handed world: (b - a) x (c - a) points outwards.
            Vec3 n = glm::cross(b - a, c - a);
            // Left unnormalised, n is twice the triangle's area long, so large triangles weigh
            // more at a shared corner: areas 3 and 1 count 3 to 1.
            normals_[tris[i]] += n;
            normals_[tris[i + 1]] += n;
            normals_[tris[i + 2]] += n;
        }
    }
    for (Vec3& n : normals_) {
        float len = glm::length(n);
        // Vertices that no triangle uses, or whose normals cancel out, point up.
        n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
    }
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    for (auto& s : subMeshes_) s.clear();
    bounds_ = Bounds();
    Touch();
}

// Swaps in new GPU data, giving the old to GpuResources first. The version stays, since the
// geometry itself has not changed.
void Mesh::SetGpu(std::unique_ptr<GpuMesh> g) const {
    if (gpu_) GpuResources::Release(std::move(gpu_));
    gpu_ = std::move(g);
}

} // namespace engine
