#include "engine/render/RenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GpuResources.h"
#include "engine/render/IconCache.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {
template <typename T> void AddUnique(std::vector<T*>& v, T* p) {
    if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}

/// Fits an orthographic light view around what needs shadows: the slice of the camera frustum
/// that gets them, cut down to the box of the visible receivers (in light space). The box grows in
/// whole units and its centre snaps to whole shadow texels, so shadow edges do not crawl as the
/// camera moves.
Mat4 FitLight(const Camera& cam, const Vec3& dir, float distance, int resolution, const Bounds& receivers) {
    Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 view = glm::lookAtLH(Vec3(0.0f), dir, up);
    float n = cam.nearClipPlane();
    float f = std::min(cam.farClipPlane(), distance);
    Bounds slice = Bounds::Empty();
    for (float z : {n, f})
        for (float y : {0.0f, 1.0f})
            for (float x : {0.0f, 1.0f}) slice.Encapsulate(Vec3(view * Vec4(cam.ViewportToWorldPoint(Vec3(x, y, z)), 1.0f)));
    Vec3 mn = slice.min(), mx = slice.max();
    if (!receivers.isEmpty()) {
        Vec3 rmn = glm::max(mn, receivers.min()), rmx = glm::min(mx, receivers.max());
        if (rmn.x < rmx.x && rmn.y < rmx.y && rmn.z < rmx.z) mn = rmn, mx = rmx;
    }
    const float size = std::ceil(std::max(mx.x - mn.x, mx.y - mn.y) + 1.0f);
    const float texel = size / static_cast<float>(resolution);
    Vec2 c = (Vec2(mn) + Vec2(mx)) * 0.5f;
    c = glm::floor(c / texel) * texel;
    const float behind = 60.0f; // casters this far towards the light still count
    Mat4 proj = glm::orthoLH_NO(c.x - size * 0.5f, c.x + size * 0.5f, c.y - size * 0.5f, c.y + size * 0.5f,
                                mn.z - behind, mx.z + 1.0f);
    return proj * view;
}

bool InMask(const Renderer* r, uint32_t mask) { return (mask >> r->gameObject()->layer()) & 1u; }

/// A software GL driver allocates and frees blocks of megabytes every frame (binned scenes, vertex
/// outputs, streamed buffers). With glibc's defaults each free at the top of the heap hands the
/// pages back and the next frame faults them in again, zeroed: about a quarter of a crowded
/// frame's time on one core. The heap keeps up to 256 MB of free top instead, and blocks up to
/// 32 MB come from the heap rather than their own mappings. Peak memory is unchanged: it is what
/// one frame holds at once.
void KeepHeapForFrames() {
#if defined(__GLIBC__)
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        return true;
    }();
    (void)done;
#endif
}
} // namespace

RenderSystem& RenderSystem::Get() {
    // Never destroyed: components may outlive static destruction at exit.
    static RenderSystem* system = new RenderSystem();
    return *system;
}

void RenderSystem::EnsureAttached() {
    Application::AddSystem(this);
    Window* w = Window::Get();
    if (!w || w == passWindow_) return;
    passWindow_ = w;
    GpuResources::SetLive(true);
    KeepHeapForFrames();
    gl_ = std::make_unique<GlRenderer>();
    passId_ = w->AddDrawPass(0, [this](int width, int height) { DrawPass(width, height); });
}

void RenderSystem::Startup() { Get().EnsureAttached(); }

void RenderSystem::Shutdown() {
    RenderSystem& s = Get();
    if (s.passWindow_ && s.passWindow_ == Window::Get()) s.passWindow_->RemoveDrawPass(s.passId_);
    s.passWindow_ = nullptr;
    s.gl_.reset();
    GpuResources::SetLive(false);
    Application::RemoveSystem(&s);
}

void RenderSystem::Register(Renderer* r) {
    EnsureAttached();
    if (r->registryIndex < 0) {
        r->registryIndex = static_cast<int>(renderers_.size());
        renderers_.push_back(r);
    }
    if (r->simulates() && r->simulateIndex < 0) {
        r->simulateIndex = static_cast<int>(simulated_.size());
        simulated_.push_back(r);
    }
}

void RenderSystem::Unregister(Renderer* r) {
    if (int i = r->registryIndex; i >= 0) {
        renderers_[static_cast<size_t>(i)] = renderers_.back();
        renderers_[static_cast<size_t>(i)]->registryIndex = i;
        renderers_.pop_back();
        r->registryIndex = -1;
    }
    if (int i = r->simulateIndex; i >= 0) {
        simulated_[static_cast<size_t>(i)] = simulated_.back();
        simulated_[static_cast<size_t>(i)]->simulateIndex = i;
        simulated_.pop_back();
        r->simulateIndex = -1;
    }
}

void RenderSystem::Register(Camera* c) {
    EnsureAttached();
    AddUnique(cameras_, c);
}
void RenderSystem::Unregister(Camera* c) { std::erase(cameras_, c); }
void RenderSystem::Register(Light* l) {
    EnsureAttached();
    AddUnique(lights_, l);
}
void RenderSystem::Unregister(Light* l) { std::erase(lights_, l); }

Light* RenderSystem::mainLight() const {
    Light* best = nullptr;
    for (Light* l : lights_)
        if (!best || l->intensity() > best->intensity()) best = l;
    return best;
}

int RenderSystem::screenWidth() const { return Window::Get() ? Window::Get()->width() : 540; }
int RenderSystem::screenHeight() const { return Window::Get() ? Window::Get()->height() : 960; }

void RenderSystem::OnRender() { PrepareFrame(); }

void RenderSystem::OnEndOfFrame() {
    // A few milliseconds a frame (at least one icon) keeps a screen full of waiting icons from
    // stalling the frames after its first one.
    constexpr double kIconBudgetMs = 4.0;
    if (IconCache::pendingCount() > 0) IconCache::RenderPending(kIconBudgetMs);
}

void RenderSystem::PrepareFrame() {
    int frame = Time::frameCount();
    if (frame == preparedFrame_) return;
    preparedFrame_ = frame;
    // Simulation may disable renderers (stop actions); walk a copy.
    simulateScratch_.assign(simulated_.begin(), simulated_.end());
    const float dt = Time::deltaTime();
    for (Renderer* r : simulateScratch_)
        if (r->simulateIndex >= 0) r->Tick(dt);
}

void RenderSystem::DrawPass(int width, int height) {
    auto t0 = std::chrono::steady_clock::now();
    PrepareFrame();
    RenderStats stats;
    if (gl_) {
        sortedCameras_.assign(cameras_.begin(), cameras_.end());
        std::sort(sortedCameras_.begin(), sortedCameras_.end(),
                  [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
        if (sortedCameras_.empty()) {
            // Nothing looks at the scene: show the sky colour rather than garbage.
            Color c = RenderSettings::skyHorizonColor();
            gl_->BeginTarget(0, 0, 0, width, height, true, true, c);
        }
        Light* light = mainLight();
        for (Camera* cam : sortedCameras_) RenderCamera(*cam, width, height, renderers_, light, stats);
        gl_->EndPass(width, height);
    }
    stats.particles = ParticleSystem::liveParticleCount();
    lastRenderedFrame_ = Time::frameCount();
    stats.cpuMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    stats_ = stats;
}

void RenderSystem::RenderNow(Camera& camera, const std::vector<Renderer*>* only, const Light* light) {
    EnsureAttached();
    if (!gl_) return;
    RenderStats ignored;
    RenderCamera(camera, screenWidth(), screenHeight(), only ? *only : renderers_, light ? light : mainLight(),
                 ignored);
    gl_->EndPass(screenWidth(), screenHeight());
}

float RenderSystem::FitLodBudget(const std::vector<Renderer*>& visible, RenderView& view, int budget) {
    // A crowd over the budget steps every detailed mesh down together: the nearest keep their
    // detail longest, since each level switches at a size on screen.
    const float lodScale = view.lodScale;
    float bias = 1.0f;
    for (; bias < 4.0f; bias *= 2.0f) {
        view.lodScale = lodScale / bias;
        int triangles = 0;
        for (const Renderer* r : visible) triangles += r->LodTriangles(view);
        if (triangles <= budget) break;
    }
    view.lodScale = lodScale / bias;
    return bias;
}

void RenderSystem::RenderCamera(Camera& cam, int screenW, int screenH, const std::vector<Renderer*>& list,
                                const Light* light, RenderStats& stats) {
    ++stats.cameras;
    const int frame = Time::frameCount();
    RenderView view;
    view.view = cam.worldToCameraMatrix();
    view.projection = cam.projectionMatrix();
    view.viewProjection = view.projection * view.view;
    view.position = cam.transform()->position();
    Quat rot = cam.transform()->rotation();
    view.forward = rot * Vec3(0, 0, 1);
    view.right = rot * Vec3(1, 0, 0);
    view.up = rot * Vec3(0, 1, 0);
    view.frustum = Frustum(view.viewProjection);
    view.cullingMask = cam.cullingMask();
    view.orthographic = cam.orthographic();
    view.lodScale = cam.orthographic() ? 0.5f / cam.orthographicSize()
                                       : 0.5f / std::tan(glm::radians(cam.fieldOfView()) * 0.5f);

    FrameUniforms fu;
    fu.viewProj = view.viewProjection;
    fu.cameraPos = view.position;
    fu.cameraRight = view.right;
    fu.cameraUp = view.up;
    fu.time = Time::time();
    Color sky = RenderSettings::ambientSkyColor(), ground = RenderSettings::ambientGroundColor();
    fu.ambientSky = Vec3(sky);
    fu.ambientGround = Vec3(ground);
    if (RenderSettings::fog()) {
        bool linear = RenderSettings::fogMode() == FogMode::Linear;
        fu.fogParams = Vec4(RenderSettings::fogStartDistance(),
                            linear ? RenderSettings::fogEndDistance() : RenderSettings::fogDensity(),
                            linear ? 1.0f : 2.0f, 0.0f);
        fu.fogColor = Vec3(RenderSettings::fogColor());
    }

    bool shadows = false;
    if (light) {
        fu.lightDir = light->direction();
        fu.lightColor = Vec3(light->color()) * light->intensity();
        shadows = cam.renderShadows() && light->shadows() != LightShadows::None;
    }
    // Culling first: the visible receivers also bound the shadow map.
    visible_.clear();
    for (Renderer* r : list) {
        if (!InMask(r, view.cullingMask) || !view.frustum.Intersects(r->bounds())) {
            ++stats.culledRenderers;
            continue;
        }
        visible_.push_back(r);
    }
    if (shadows) {
        const int res = RenderSettings::shadowResolution();
        Vec3 up = std::abs(fu.lightDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        const Mat4 lightView = glm::lookAtLH(Vec3(0.0f), fu.lightDir, up);
        Bounds receivers = Bounds::Empty();
        for (Renderer* r : visible_)
            if (r->receiveShadows()) receivers.Encapsulate(r->bounds().Transformed(lightView));
        Mat4 lvp = FitLight(cam, fu.lightDir, RenderSettings::shadowDistance(), res, receivers);
        RenderView lv;
        lv.viewProjection = lvp;
        lv.frustum = Frustum(lvp);
        lv.position = view.position;
        lv.cullingMask = cam.cullingMask();
        lv.shadowPass = true;
        // Casters that have not moved for a few frames live in a cached layer, re-rendered only
        // when that set or the light's view changes; the others are drawn every frame.
        const int resting = frame - 3;
        uint64_t restingKey = 1469598103934665603ull;
        int restingCount = 0;
        for (Renderer* r : list) {
            if (!r->castsShadows() || !InMask(r, lv.cullingMask) || !lv.frustum.Intersects(r->bounds())) continue;
            if (r->changedFrame() > resting) continue;
            restingKey = (restingKey ^ reinterpret_cast<uintptr_t>(r)) * 1099511628211ull;
            ++restingCount;
        }
        restingKey ^= static_cast<uint64_t>(restingCount);
        const bool rebuild = !gl_->restingShadowsValid() || restingKey != restingKey_ || lvp != restingView_;
        if (rebuild) {
            restingList_.Begin(lv);
            restingKey_ = restingKey;
            restingView_ = lvp;
        }
        shadowList_.Begin(lv);
        for (Renderer* r : list) {
            if (!r->castsShadows() || !InMask(r, lv.cullingMask) || !lv.frustum.Intersects(r->bounds())) continue;
            if (r->changedFrame() > resting) r->Collect(shadowList_, lv);
            else if (rebuild) r->Collect(restingList_, lv);
        }
        shadowList_.Finish();
        if (rebuild) restingList_.Finish();
        gl_->RenderShadowMap(rebuild ? &restingList_ : nullptr, shadowList_, lvp, res, stats);
        const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
        fu.shadowMatrix = bias * lvp;
        float soft = light->shadows() == LightShadows::Soft ? RenderSettings::shadowSoftness() : 0.0f;
        fu.shadowParams = Vec4(light->shadowStrength(), 1.0f / static_cast<float>(res), soft, 1.0f);
    } else {
        gl_->InvalidateShadows();
    }

    stats.lodBias = FitLodBudget(visible_, view, RenderSettings::lodTriangleBudget());

    list_.Begin(view);
    for (Renderer* r : visible_) {
        ++stats.visibleRenderers;
        r->MarkVisible(frame);
        r->Collect(list_, view);
    }
    list_.Finish();

    // Target and viewport.
    unsigned fbo = 0;
    int tw = screenW, th = screenH;
    if (const auto& target = cam.targetTexture()) {
        fbo = GpuResources::Framebuffer(*target);
        if (!fbo) return;
        tw = target->width();
        th = target->height();
    }
    const Vec4& r = cam.rect();
    int x = static_cast<int>(r.x * tw + 0.5f), y = static_cast<int>(r.y * th + 0.5f);
    int w = std::max(1, static_cast<int>(r.z * tw + 0.5f)), h = std::max(1, static_cast<int>(r.w * th + 0.5f));
    const CameraClearFlags cf = cam.clearFlags();
    gl_->BeginTarget(fbo, x, y, w, h, cf == CameraClearFlags::SolidColor || cf == CameraClearFlags::Skybox,
                     cf != CameraClearFlags::Nothing, cam.backgroundColor());
    const Color top = RenderSettings::skyTopColor(), horizon = RenderSettings::skyHorizonColor();
    const bool withSky = cf == CameraClearFlags::Skybox;
    gl_->Draw(list_, fu, withSky ? &top : nullptr, withSky ? &horizon : nullptr, stats);
}

} // namespace engine
