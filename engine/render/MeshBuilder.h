#pragma once
#include "engine/core/MathTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Mesh;

/// Builds low-poly meshes in code: shapes are appended with the current colour and transform, each
/// face gets its own vertices so facets shade flat (smooth normals on request). Faces are oriented
/// from an outward hint, so callers need not mind the winding (clockwise from the front).
/// Sizes in local units; every shape is centred on the origin of the current transform.
class MeshBuilder {
public:
    MeshBuilder();

    void SetColor(const Color& c) { color_ = c; }
    const Color& color() const { return color_; }
    /// Whether the shapes that follow keep texture coordinates (default yes). Untextured meshes
    /// drop them so that more corners can be shared.
    void SetTextured(bool textured) { textured_ = textured; }
    /// Smooth shading for the shapes that follow (normals from the shape, not the facet).
    void SetSmooth(bool smooth) { smooth_ = smooth; }
    /// Tessellation of the shapes that follow, 0.1 to 1 (1 = as asked): lower detail scales segment,
    /// ring and bevel counts down and drops a sphere subdivision below 0.75 (distant versions).
    void SetDetail(float detail);
    float detail() const { return detail_; }
    /// Transform applied to the shapes that follow; Push multiplies onto the current one.
    void PushTransform(const Mat4& m);
    void PushTransform(const Vec3& position, const Quat& rotation = QuatIdentity, const Vec3& scale = Vec3(1.0f));
    void PopTransform();

    /// One face; `outward` is any direction on the front side.
    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward);
    void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward);

    void AddBox(const Vec3& size);
    /// A box with bevelled edges of `radius`: one segment is a plain chamfer, more give rounder
    /// edges (two facets per bevel each).
    void AddRoundedBox(const Vec3& size, float radius, int segments = 2);
    /// A flat rectangle in the xz plane facing +y; UVs span 0..1.
    void AddPlane(const Vec2& size, int divisions = 1);
    /// A surface of revolution about y through `profile` points (radius, y), listed from the bottom
    /// centre up the outside to the top; `closed` joins the last point to the first (a torus).
    void AddLathe(const std::vector<Vec2>& profile, int segments, bool closed = false);
    void AddCylinder(float radius, float height, int segments = 10);
    /// Radii at the bottom and top; a zero top is a cone.
    void AddFrustum(float bottomRadius, float topRadius, float height, int segments = 10);
    void AddCone(float radius, float height, int segments = 10) { AddFrustum(radius, 0.0f, height, segments); }
    void AddSphere(float radius, int segments = 10, int rings = 6);
    /// Total height includes the two half-spheres.
    void AddCapsule(float radius, float height, int segments = 10, int rings = 3);
    /// Ring in the xz plane.
    void AddTorus(float majorRadius, float minorRadius, int segments = 12, int sides = 6);
    /// Icosahedron split `subdivisions` times, points on the sphere (rocks, bushes).
    void AddIcosphere(float radius, int subdivisions = 1);
    /// Appends another mesh's triangles (its colours times the current colour).
    void AddMesh(const Mesh& mesh);

    /// Moves every vertex added since vertex `from` through `fn` (local space of the builder) and
    /// refreshes facet normals; a vertex's offset should depend on its position only, so shared
    /// corners stay shared.
    void Warp(int from, const std::function<Vec3(const Vec3&)>& fn);
    int vertexCount() const { return static_cast<int>(positions_.size()); }

    /// The mesh built so far (the builder can go on). By default each facet keeps its own corners
    /// (exact flat normals for "Lit"); `shareCorners` welds corners of equal position and colour,
    /// which shades far fewer vertices and suits "Lit Flat" (facets from screen derivatives).
    std::shared_ptr<Mesh> Build(std::string name, bool shareCorners = false) const;

private:
    void Emit(const Vec3& p, const Vec3& n, const Vec2& uv);
    void Face3(const Vec3 p[3], const Vec3 n[3], const Vec2 uv[3], const Vec3& outward);
    Vec3 Point(const Vec3& p) const;
    Vec3 Dir(const Vec3& d) const;
    int Detailed(int count, int minimum) const;
    void AddChamferedBox(const Vec3& half, const Vec3& inner);

    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<Color> colors_;
    std::vector<Mat4> stack_;
    Color color_{1.0f};
    bool smooth_ = false;
    bool textured_ = true;
    float detail_ = 1.0f;
};

} // namespace engine
