#pragma once
#include "engine/core/Application.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderStats.h"

#include <memory>
#include <vector>

namespace engine {

class Camera;
class GlRenderer;
class Light;
class Renderer;
class Window;

/// Draws the scene: every enabled camera in depth order as the Window's draw pass 0. Renderers,
/// cameras and lights register themselves while enabled. Without a Window (headless) nothing is
/// drawn and no GL call is made, but bounds, materials and particle or trail simulation still run.
///
/// GL state after the pass (what the UI pass at order 100 may assume): framebuffer 0 bound, viewport
/// the whole window, no scissor, depth test / culling / blending / polygon offset disabled, depth
/// writes and all colour channels enabled, front face CCW, program 0, vertex array 0, texture units
/// 0 and 1 with no 2D texture bound, unit 0 active. The pass sets every state it needs itself, so a
/// later pass need not restore anything.
class RenderSystem : public EngineSystem {
public:
    static RenderSystem& Get();
    /// Joins the frame loop and, when a Window exists, adds the draw pass and the GL back end. Safe to
    /// call repeatedly; components call it when they enable.
    void EnsureAttached();
    /// Start-up and shutdown around the Window's life (shutdown frees the GL objects).
    static void Startup();
    static void Shutdown();

    void Register(Renderer* r);
    void Unregister(Renderer* r);
    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(Light* l);
    void Unregister(Light* l);

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    /// The light the scene uses: the brightest enabled one, or null.
    Light* mainLight() const;
    /// The window's drawable size, or 540 x 960 headless.
    int screenWidth() const;
    int screenHeight() const;
    bool hasGpu() const { return gl_ != nullptr; }
    /// Frame number of the last drawn frame (-1 before any).
    int lastRenderedFrame() const { return lastRenderedFrame_; }
    /// Totals of the last drawn frame.
    const RenderStats& stats() const { return stats_; }

    /// Renders one camera now into its target, drawing only `only` when given and lit by `light`
    /// when given (icons, previews; the camera and light need not be enabled). Works outside the
    /// frame loop; a no-op headless.
    void RenderNow(Camera& camera, const std::vector<Renderer*>* only = nullptr, const Light* light = nullptr);

    /// Scales `view.lodScale` down by 1, 2 or 4, the least that keeps the triangles the `visible`
    /// renderers would draw at their levels of detail within `budget`, and returns that factor.
    static float FitLodBudget(const std::vector<Renderer*>& visible, RenderView& view, int budget);

    void OnRender() override;
    /// Draws waiting icons (IconCache::GetLater) within a small budget.
    void OnEndOfFrame() override;

private:
    RenderSystem() = default;
    void PrepareFrame();
    void DrawPass(int width, int height);
    void RenderCamera(Camera& cam, int screenW, int screenH, const std::vector<Renderer*>& list, const Light* light,
                      RenderStats& stats);

    std::vector<Renderer*> renderers_;
    std::vector<Renderer*> simulated_;
    std::vector<Renderer*> simulateScratch_;
    std::vector<Renderer*> visible_;
    std::vector<Camera*> cameras_;
    std::vector<Camera*> sortedCameras_;
    std::vector<Light*> lights_;
    std::unique_ptr<GlRenderer> gl_;
    Window* passWindow_ = nullptr;
    int passId_ = 0;
    int preparedFrame_ = -1;
    int lastRenderedFrame_ = -1;
    RenderStats stats_;
    DrawList list_;
    DrawList shadowList_;
    DrawList restingList_;
    uint64_t restingKey_ = 0;
    Mat4 restingView_{0.0f};
};

} // namespace engine
