#pragma once
#include "engine/core/MathTypes.h"

#include <memory>

namespace engine {

class Material;
class Mesh;

/// Fills a dynamic mesh with a camera-facing strip through a polyline (lines and trails). Keeps
/// the mesh's storage, so rebuilding every frame does not allocate once it has grown.
class RibbonBuilder {
public:
    /// `widths` and `colors` hold one value per point; `loop` joins the last point to the first.
    /// The strip's uv runs 0..1 along its length (u) and across it (v).
    static void Build(Mesh& mesh, const Vec3* points, int count, const float* widths, const Color* colors,
                      const Vec3& viewPosition, bool loop);
    /// What lines and trails draw with unless given a material: unlit vertex colours, alpha blended.
    static const std::shared_ptr<Material>& DefaultMaterial();
};

} // namespace engine
