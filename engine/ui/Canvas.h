#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"

#include <string_view>

namespace engine {

enum class RenderMode {
    /// Drawn over everything in the UI pass; world units are screen pixels.
    ScreenSpaceOverlay,
    /// Laid out like an overlay but drawn before every overlay canvas (under them), as a canvas
    /// placed in front of the camera would be.
    ScreenSpaceCamera,
    /// A rectangle in the 3D world drawn with the world view-projection (UiSystem).
    WorldSpace,
};

/// The root of a piece of UI. Screen-space canvases are sized to the screen divided by the
/// CanvasScaler's factor and scaled by it, so their children are laid out in reference pixels and
/// their world space is screen pixels. Canvases draw in order: world, camera, overlay, each sorted
/// by sortingOrder and then by the order they were enabled; inside one canvas, in hierarchy order.
/// A nested canvas with overrideSorting draws as its own root.
class Canvas : public UIBehaviour {
public:
    /// An object with a RectTransform, a Canvas and a CanvasScaler (1080 x 1920 reference).
    static Canvas* Create(std::string_view name, int sortingOrder = 0,
                          RenderMode mode = RenderMode::ScreenSpaceOverlay);

    RenderMode renderMode() const { return mode_; }
    void SetRenderMode(RenderMode mode);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool v) { overrideSorting_ = v; }
    /// Distance in front of the camera of a camera-space canvas (kept for the camera; layout and
    /// drawing do not depend on it).
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }
    /// The camera of a camera-space canvas, kept for the renderer (any component; none by default).
    Component* worldCamera() const { return worldCamera_.get(); }
    void SetWorldCamera(Component* camera) { worldCamera_ = camera; }
    /// Screen pixels per reference pixel (1 for world space).
    float scaleFactor() const;
    float referencePixelsPerUnit() const { return 100.0f; }

    /// True when no canvas above draws this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    /// The canvas's transform for a 3D pass drawing a world-space canvas.
    const Mat4& modelMatrix() const;

    /// A ray in world space through a screen point (Input pixels): along +z for screen-space
    /// canvases, through the world view-projection for world space. False without one.
    bool ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;

    UiRole uiRole() const override { return UiRole::Canvas; }
    /// Sets a screen-space root's rectangle and scale for a screen of w x h pixels.
    void FitScreen(int width, int height);
    uint64_t enableOrder() const { return enableOrder_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode mode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float planeDistance_ = 100.0f;
    Ref<Component> worldCamera_;
    uint64_t enableOrder_ = 0;
};

} // namespace engine
