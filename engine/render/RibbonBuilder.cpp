/*
 * Turns a polyline into a triangle strip that faces the eye, writing two vertices per point
 * straight into the mesh's own arrays. Build first measures the whole length, then walks the
 * points to place each pair, and last joins neighbouring pairs with triangles. Fewer than two
 * points leave the mesh empty.
 */
#include "engine/render/RibbonBuilder.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

void RibbonBuilder::Build(Mesh& mesh, const Vec3* p, int count, const float* widths, const Color* colors,
                          const Vec3& eye, bool loop) {
    auto& verts = mesh.editVertices();
    auto& normals = mesh.editNormals();
    auto& uvs = mesh.editUVs();
    auto& cols = mesh.editColors();
    auto& tris = mesh.editTriangles(0);
    verts.clear();
    normals.clear();
    uvs.clear();
    cols.clear();
    tris.clear();
    if (count >= 2) {
        // A loop repeats its first point as a closing pair, since u must be 1 there but 0 at the
        // start. Four looped points give n = 5, so 10 vertices and 8 triangles.
        const int n = loop ? count + 1 : count;
        float total = 0.0f;
        for (int i = 1; i < n; ++i) total += glm::length(p[i % count] - p[i - 1]);
        float run = 0.0f;
        for (int k = 0; k < n; ++k) {
            const int i = k % count;
            if (k > 0) run += glm::length(p[i] - p[(k - 1) % count]);
            // The direction at a point runs from its previous to its next neighbour; open ends use
            // themselves for the missing one. In a loop the closing pair sees the same neighbours
            // as the first, so the seam meets exactly.
            Vec3 prev = (k > 0 || loop) ? p[(k - 1 + count) % count] : p[i];
            Vec3 next = (k < n - 1 || loop) ? p[(k + 1) % count] : p[i];
            Vec3 t = next - prev;
            // Coinciding neighbours give no direction, so a fixed axis stands in.
            if (glm::dot(t, t) < 1e-12f) t = Vec3(1, 0, 0);
            Vec3 toEye = eye - p[i];
            Vec3 side = glm::cross(t, toEye);
            float len = glm::length(side);
            // The cross product vanishes when the eye lies along the strip's direction; dividing
            // by it would give NaN vertices.
            side = len > 1e-6f ? side / len : Vec3(0, 1, 0);
            Vec3 half = side * (widths[i] * 0.5f);
            Vec3 facing = glm::length(toEye) > 1e-6f ? glm::normalize(toEye) : Vec3(0, 1, 0);
            float u = total > 1e-6f ? run / total : 0.0f;
            verts.push_back(p[i] - half);
            verts.push_back(p[i] + half);
            normals.push_back(facing);
            normals.push_back(facing);
            uvs.emplace_back(u, 0.0f);
            uvs.emplace_back(u, 1.0f);
            cols.push_back(colors[i]);
            cols.push_back(colors[i]);
        }
        for (int k = 0; k + 1 < n; ++k) {
            uint32_t a = static_cast<uint32_t>(2 * k);
            // Each pair is (minus side, plus side), so k = 1 gives triangles 2, 3, 5 and 2, 5, 4.
            tris.insert(tris.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    mesh.RecalculateBounds();
    mesh.Touch();
}

const std::shared_ptr<Material>& RibbonBuilder::DefaultMaterial() {
    static const std::shared_ptr<Material> m = Material::Create("Line", Colors::white, "Default-Line");
    return m;
}

} // namespace engine
