/*
 * Swaps a model's materials and brings back the ones it started with, each entry point calling
 * Init first.
 */
#include "island/MapObject.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweening.h"

#include <algorithm>

void MapObject::Init() {
    // Runs once, because a second pass after SetMaterials would record the replaced look as the
    // original. The two lists share their index, which RestoreMaterials relies on.
    if (isInit) return;
    isInit = true;
    renderers.clear();
    originals_.clear();
    for (engine::MeshRenderer* r : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        renderers.emplace_back(r);
        originals_.push_back(r->sharedMaterials());
    }
}

void MapObject::Show() {
    Init();
    engine::Transform* t = gameObject()->transform();
    t->SetLocalScale(engine::Vec3(0.3f));
    engine::DOScale(t, engine::Vec3(1.0f), 0.15f).SetEase(engine::Ease::OutBack).SetLink(gameObject());
}

void MapObject::SetMaterials(const std::shared_ptr<engine::Material>& material) {
    Init();
    if (!material) return;
    // Fills every material slot, at least one: a renderer with three materials gets the same one
    // three times.
    for (auto& r : renderers)
        if (r) r->SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(
                   std::max<size_t>(1, r->sharedMaterials().size()), material));
}

void MapObject::RestoreMaterials() {
    Init();
    for (size_t i = 0; i < renderers.size(); ++i)
        if (renderers[i]) renderers[i]->SetSharedMaterials(originals_[i]);
}
