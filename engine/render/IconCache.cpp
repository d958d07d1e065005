#include "engine/render/IconCache.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <cmath>
#include <unordered_map>

namespace engine {

namespace {
std::unordered_map<std::string, std::shared_ptr<Texture>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Texture>> cache;
    return cache;
}
} // namespace

std::shared_ptr<Texture> IconCache::Get(const std::string& key, const Builder& build, const IconStyle& style) {
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto texture = Texture::CreateRenderTarget(std::max(8, style.size), std::max(8, style.size), "Icon-" + key);
    cache.emplace(key, texture);
    GameObject* model = build ? build() : nullptr;
    if (!model) {
        Log::Warning("icon {}: the builder made no model", key);
        return texture;
    }
    // Attach first: the first icon of a run may come before the first frame was drawn, and would
    // otherwise find no GPU and stay blank for the whole run.
    RenderSystem::Startup();
    if (RenderSystem::Get().hasGpu()) {
        std::vector<Renderer*> renderers = model->GetComponentsInChildren<Renderer>(true);
        Bounds b = Bounds::Empty();
        for (Renderer* r : renderers) b.Encapsulate(r->bounds());
        if (b.isEmpty()) b = Bounds(model->transform()->position(), Vec3(1.0f));
        // The rig objects stay inactive: they only lend their transforms to the immediate render.
        GameObject* rig = GameObject::Create("IconRig");
        rig->SetActive(false);
        Camera* cam = rig->AddComponent<Camera>();
        Vec3 dir = glm::normalize(style.viewDirection);
        float radius = std::max(0.05f, glm::length(b.extents())) * style.padding;
        float dist = radius / std::sin(glm::radians(style.fieldOfView) * 0.5f);
        rig->transform()->SetPositionAndRotation(b.center() - dir * dist, Quaternion::LookRotation(dir));
        cam->SetFieldOfView(style.fieldOfView);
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
    Object::DestroyImmediate(model);
    return texture;
}

bool IconCache::Has(const std::string& key) { return Cache().count(key) > 0; }
int IconCache::count() { return static_cast<int>(Cache().size()); }
void IconCache::Clear() { Cache().clear(); }

} // namespace engine
