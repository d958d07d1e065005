/*
 * Photographs models into render target textures and keeps these by key. Get draws at once;
 * GetLater, while deferring is on, stores a blank texture and queues the builder, and
 * RenderPending works through that queue within a time budget. The texture enters the cache before
 * it is drawn, so later requests share the same object and see the picture appear in it. Cache and
 * queue are unlocked statics, so calls belong on one thread.
 */
#include "engine/render/IconCache.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <unordered_map>

namespace engine {

namespace {
std::unordered_map<std::string, std::shared_ptr<Texture>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Texture>> cache;
    return cache;
}

struct Pending {
    std::string key;
    std::shared_ptr<Texture> texture;
    IconCache::Builder build;
    IconStyle style;
    int frame = 0; ///< the frame that asked
};

struct Queue {
    std::deque<Pending> waiting;
    bool deferred = false;
} Q;

// Asked again while waiting: drawn next.
void Hurry(const std::string& key) {
    // The moved entry keeps the frame it was first asked in, so being hurried changes its place
    // but does not skip the two-frame wait.
    auto it = std::find_if(Q.waiting.begin(), Q.waiting.end(), [&](const Pending& p) { return p.key == key; });
    if (it == Q.waiting.begin() || it == Q.waiting.end()) return;
    Pending p = std::move(*it);
    Q.waiting.erase(it);
    Q.waiting.push_front(std::move(p));
}

void Draw(const std::string& key, const std::shared_ptr<Texture>& texture, const IconCache::Builder& build,
          const IconStyle& style) {
    // If there is no builder or it returns null, the blank texture is already cached, so later
    // requests return it without trying again.
    GameObject* model = build ? build() : nullptr;
    if (!model) {
        Log::Warning("icon {}: the builder made no model", key);
        return;
    }
    // Attach first: the first icon of a run may come before the first frame was drawn, and would
    // otherwise find no GPU and stay blank for the whole run.
    RenderSystem::Startup();
    if (RenderSystem::Get().hasGpu()) {
        std::vector<Renderer*> renderers = model->GetComponentsInChildren<Renderer>(true);
        Bounds b = Bounds::Empty();
        for (Renderer* r : renderers) b.Encapsulate(r->bounds());
        // A model with nothing to measure is framed by a default box at its position.
        if (b.isEmpty()) b = Bounds(model->transform()->position(), Vec3(1.0f));
        // The rig objects stay inactive: they only lend their transforms to the immediate render.
        GameObject* rig = GameObject::Create("IconRig");
        rig->SetActive(false);
        Camera* cam = rig->AddComponent<Camera>();
        Vec3 dir = glm::normalize(style.viewDirection);
        // The floor of 0.05 keeps a tiny or flat model from putting the camera on top of its
        // centre.
        float radius = std::max(0.05f, glm::length(b.extents())) * style.padding;
        // The bounding sphere touches the view cone where sin(fov / 2) = radius / dist. A padded
        // radius of 1 at 30 degrees gives 1 / sin 15°, about 3.86.
        float dist = radius / std::sin(glm::radians(style.fieldOfView) * 0.5f);
        rig->transform()->SetPositionAndRotation(b.center() - dir * dist, Quaternion::LookRotation(dir));
        cam->SetFieldOfView(style.fieldOfView);
        // The clip planes sit two radii either side of the centre, here about 1.86 and 5.86. Above
        // a 60 degree field of view the difference turns negative, and the 0.01 floor takes over.
        cam->SetNearClipPlane(std::max(0.01f, dist - radius * 2.0f));
        cam->SetFarClipPlane(dist + radius * 2.0f);
        cam->SetClearFlags(CameraClearFlags::SolidColor);
        cam->SetBackgroundColor(style.background);
        cam->SetTargetTexture(texture);
        cam->SetRenderShadows(false);
        GameObject* lightObj = GameObject::Create("IconLight", rig->transform());
        lightObj->transform()->SetRotation(Quaternion::Euler(45.0f, 30.0f, 0.0f));
        Light* light = lightObj->AddComponent<Light>();
        light->SetShadows(LightShadows::None);
        RenderSystem::Get().RenderNow(*cam, &renderers, light);
        Object::DestroyImmediate(rig);
    }
    // Outside the GPU branch, so a headless run also disposes of the model it built.
    Object::DestroyImmediate(model);
}

// Callers check that the key is absent first: emplace would keep an existing texture while this
// returned a different, uncached one.
std::shared_ptr<Texture> NewTarget(const std::string& key, const IconStyle& style) {
    auto texture = Texture::CreateRenderTarget(std::max(8, style.size), std::max(8, style.size), "Icon-" + key);
    Cache().emplace(key, texture);
    return texture;
}
} // namespace

std::shared_ptr<Texture> IconCache::Get(const std::string& key, const Builder& build, const IconStyle& style) {
    if (auto it = Cache().find(key); it != Cache().end()) {
        // A waiting icon is only moved forward here, not drawn, so even Get can return a texture
        // that is still blank.
        if (!Q.waiting.empty()) Hurry(key);
        return it->second;
    }
    auto texture = NewTarget(key, style);
    Draw(key, texture, build, style);
    return texture;
}

std::shared_ptr<Texture> IconCache::GetLater(const std::string& key, Builder build, const IconStyle& style) {
    // A known key never runs the builder again.
    if (!Q.deferred || Cache().count(key)) return Get(key, build, style);
    auto texture = NewTarget(key, style);
    Q.waiting.push_back({key, texture, std::move(build), style, Time::frameCount()});
    return texture;
}

// Switching off does not flush the queue; icons already waiting are still drawn by RenderPending.
void IconCache::SetDeferred(bool on) { Q.deferred = on; }

void IconCache::RenderPending(double budgetMs) {
    const auto start = std::chrono::steady_clock::now();
    const int frame = Time::frameCount();
    for (bool first = true; !Q.waiting.empty(); first = false) {
        const double spent = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The first icon ignores the budget, so the queue advances even with a budget of 0. The
        // check comes between icons, so one slow icon can overrun it.
        if (!first && spent >= budgetMs) return;
        // Oldest first, so the front is the newest only when it was hurried.
        auto ready = std::find_if(Q.waiting.begin(), Q.waiting.end(), [&](const Pending& p) { return p.frame + 2 <= frame; });
        if (ready == Q.waiting.end()) return;
        // Taken out of the queue before drawing, because the builder may call back into this cache
        // and change the deque under the iterator.
        Pending p = std::move(*ready);
        Q.waiting.erase(ready);
        Draw(p.key, p.texture, p.build, p.style);
    }
}

int IconCache::pendingCount() { return static_cast<int>(Q.waiting.size()); }

bool IconCache::Has(const std::string& key) { return Cache().count(key) > 0; }
int IconCache::count() { return static_cast<int>(Cache().size()); }
// Textures still held by callers live on, but those that were waiting stay blank.
void IconCache::Clear() {
    Cache().clear();
    Q.waiting.clear();
}

} // namespace engine
