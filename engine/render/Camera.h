#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ray.h"

#include <memory>
#include <vector>

namespace engine {

class Texture;

enum class CameraClearFlags {
    /// The vertical sky gradient of RenderSettings.
    Skybox,
    SolidColor,
    /// Keeps the colour of earlier cameras, clears depth.
    Depth,
    Nothing
};

/// A view of the scene. Looks along its transform's +z (left-handed world); the projection maps to
/// GL clip space. Draws every renderer whose layer bit is in `cullingMask`, into the window or into
/// `targetTexture`. Cameras render in ascending `depth`.
class Camera : public Behaviour {
public:
    Camera() = default;
    Camera(const Camera&) = default;
    ~Camera() override;

    /// The enabled camera tagged "MainCamera"; failing that the lowest-depth enabled camera that
    /// draws to the window; null when there is none.
    static Camera* main();
    /// Enabled cameras, in no particular order.
    static const std::vector<Camera*>& allCameras();

    /// Vertical field of view in degrees, clamped to [1, 179].
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float n);
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float f);
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool o) { orthographic_ = o; }
    /// Half the view height in world units (orthographic only).
    float orthographicSize() const { return orthoSize_; }
    void SetOrthographicSize(float s) { orthoSize_ = s; }
    const Color& backgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& c) { background_ = c; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    /// One bit per layer (bit i = layer i).
    uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    /// Null draws to the window.
    const std::shared_ptr<Texture>& targetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<Texture> t) { target_ = std::move(t); }
    /// Normalised viewport rectangle (x, y, width, height) of the target.
    const Vec4& rect() const { return rect_; }
    void SetRect(const Vec4& r) { rect_ = r; }
    /// Draw the directional light's shadows in this view.
    bool renderShadows() const { return renderShadows_; }
    void SetRenderShadows(bool s) { renderShadows_ = s; }

    /// Size of the view in pixels (target or window, times `rect`; 540 x 960 when headless).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Mat4 projectionMatrix() const;
    /// World to view space (view space looks along +z, +y up).
    Mat4 worldToCameraMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    /// (x, y) in [0, 1] across the view from the bottom-left; z = distance in front of the camera.
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    /// Pixels from the bottom-left; z as above.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The world point at viewport (x, y) and z units in front of the camera.
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Ray ViewportPointToRay(const Vec2& viewport) const;
    Ray ScreenPointToRay(const Vec2& screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    bool orthographic_ = false;
    float orthoSize_ = 5.0f;
    Color background_{0.62f, 0.82f, 0.95f, 1.0f};
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    uint32_t cullingMask_ = 0xffffffffu;
    float depth_ = 0.0f;
    std::shared_ptr<Texture> target_;
    Vec4 rect_{0.0f, 0.0f, 1.0f, 1.0f};
    bool renderShadows_ = true;
};

} // namespace engine
