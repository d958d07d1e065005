#pragma once

namespace engine {

/// What the renderer did in the last frame (all cameras and the shadow maps).
struct RenderStats {
    /// GL draw calls, shadow passes included.
    int drawCalls = 0;
    int shadowDrawCalls = 0;
    /// Triangles of the camera passes, and of the shadow passes.
    int triangles = 0;
    int shadowTriangles = 0;
    /// Objects drawn through those calls (instances of meshes plus billboards).
    int instances = 0;
    int cameras = 0;
    /// Renderers that passed layer and frustum culling, and those that did not.
    int visibleRenderers = 0;
    int culledRenderers = 0;
    /// How many times smaller than they are the last camera judged its detailed meshes (1, 2 or 4):
    /// above 1 when they would have passed RenderSettings::lodTriangleBudget().
    float lodBias = 1.0f;
    /// Live particles over every system after the frame's simulation.
    int particles = 0;
    /// CPU time spent in the renderer this frame (simulation, culling, sorting, GL submission), ms.
    double cpuMilliseconds = 0.0;
};

} // namespace engine
