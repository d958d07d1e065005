/*
 * Converts points and rays between world, viewport and screen space for one camera, and picks the
 * main camera. Enabled cameras sit in RenderSystem's list, which main() searches. The screen
 * methods only scale by the pixel size and leave the work to the viewport methods. Going out uses
 * the matrices; coming back is worked out by hand from the same field of view or size, so the two
 * directions must change together.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

#include <glm/ext/matrix_clip_space.hpp>

#include <algorithm>

namespace engine {

Camera::~Camera() { RenderSystem::Get().Unregister(this); }
void Camera::OnEnable() { RenderSystem::Get().Register(this); }
void Camera::OnDisable() { RenderSystem::Get().Unregister(this); }

const std::vector<Camera*>& Camera::allCameras() { return RenderSystem::Get().cameras(); }

// The first tagged camera wins whatever its depth or target. In the fallback the strict comparison
// keeps the earlier of two cameras with equal depth.
Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : allCameras())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    for (Camera* c : allCameras())
        if (!c->targetTexture() && (!best || c->depth() < best->depth())) best = c;
    return best;
}

void Camera::SetFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f); }

void Camera::SetNearClipPlane(float n) {
    if (n <= 0.0f) {
        Log::Warning("camera {}: near plane must be positive (got {})", name(), n);
        return;
    }
    near_ = n;
}

void Camera::SetFarClipPlane(float f) {
    // Checked against the current near plane: with near at 0.3, a far plane of 0.2 is refused
    // until near has been lowered.
    if (f <= near_) {
        Log::Warning("camera {}: far plane {} must lie beyond the near plane {}", name(), f, near_);
        return;
    }
    far_ = f;
}

int Camera::pixelWidth() const {
    int w = target_ ? target_->width() : RenderSystem::Get().screenWidth();
    // Rounds to the nearest pixel; the minimum of 1 keeps aspect() and the screen conversions from
    // dividing by zero.
    return std::max(1, static_cast<int>(w * rect_.z + 0.5f));
}

int Camera::pixelHeight() const {
    int h = target_ ? target_->height() : RenderSystem::Get().screenHeight();
    return std::max(1, static_cast<int>(h * rect_.w + 0.5f));
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Mat4 Camera::projectionMatrix() const {
    // Left-handed view space (+z ahead) to GL clip space with depth in [-1, 1].
    if (orthographic_) {
        float h = orthoSize_, w = orthoSize_ * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, near_, far_);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect(), near_, far_);
}

Mat4 Camera::worldToCameraMatrix() const {
    // The inverse of the rigid camera pose (scale ignored, as views expect).
    Mat4 pose = glm::translate(Mat4(1.0f), transform()->position()) * glm::mat4_cast(transform()->rotation());
    return glm::inverse(pose);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
    Vec4 clip = projectionMatrix() * view;
    // In perspective w equals the view depth, so it nears zero for points level with the camera.
    // Points behind still get an x and y; their negative z tells them apart.
    float w = std::abs(clip.w) > 1e-7f ? clip.w : 1e-7f;
    return Vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec3 v = WorldToViewportPoint(world);
    return Vec3(v.x * pixelWidth(), v.y * pixelHeight(), v.z);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& vp) const {
    Vec3 viewPoint;
    if (orthographic_) {
        viewPoint = Vec3((vp.x * 2 - 1) * orthoSize_ * aspect(), (vp.y * 2 - 1) * orthoSize_, vp.z);
    } else {
        // Half the view height at distance 1. At 60 degrees t is about 0.577, so viewport y 1 at z
        // 10 lies about 5.77 above the axis.
        float t = std::tan(glm::radians(fieldOfView_) * 0.5f);
        viewPoint = Vec3((vp.x * 2 - 1) * t * aspect() * vp.z, (vp.y * 2 - 1) * t * vp.z, vp.z);
    }
    return transform()->position() + transform()->rotation() * viewPoint;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
    return ViewportToWorldPoint(Vec3(s.x / pixelWidth(), s.y / pixelHeight(), s.z));
}

Ray Camera::ViewportPointToRay(const Vec2& vp) const {
    // Two points one unit apart in depth give the direction in both projections; orthographic rays
    // come out parallel. The origin lies on the near plane.
    Vec3 a = ViewportToWorldPoint(Vec3(vp, near_));
    Vec3 b = ViewportToWorldPoint(Vec3(vp, near_ + 1.0f));
    return Ray{a, glm::normalize(b - a)};
}

Ray Camera::ScreenPointToRay(const Vec2& s) const {
    return ViewportPointToRay(Vec2(s.x / pixelWidth(), s.y / pixelHeight()));
}

} // namespace engine
