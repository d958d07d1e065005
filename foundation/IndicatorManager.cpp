/*
 * Creates the edge arrows under root and lends out those of the enemy pool. An object's active
 * flag is its in-use mark: arrows are created inactive, GetAvailableEnemyIndicator activates the
 * one it returns, and ResetIndicator frees them all for reuse. Start measures root once, and the
 * arrows read that size when they are placed.
 */
#include "foundation/IndicatorManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSprites.h"

using namespace engine;

void IndicatorManager::Awake() { instance = Ref<IndicatorManager>(this); }

void IndicatorManager::OnDestroy() {
    // Another manager may have taken over the static reference since; only its present holder
    // clears it.
    if (instance.get() == this) instance = nullptr;
}

void IndicatorManager::Start() {
    if (!root) return;
    Rect r = root->rect();
    width = r.width;
    height = r.height;
}

Indicator* IndicatorManager::CreateIndicator(Indicator::IndicatorType type, Vec2 size) {
    if (!root) {
        Log::Warning("IndicatorManager.CreateIndicator: no root");
        return nullptr;
    }
    Image* image = UiBuilder::AddImage(root.get(), "Indicator", UiSprites::Get("arrow"), Colors::white, size);
    GameObject* go = image->gameObject();
    // Awake picks the tint from indicatorType, so the type has to be set before the indicator
    // wakes; the object is therefore inactive while the component is added.
    go->SetActive(false);
    Indicator* indicator = go->AddComponent<Indicator>();
    indicator->indicatorType = type;
    indicator->camera = camera;
    if (type == Indicator::IndicatorType::Enemy || type == Indicator::IndicatorType::Tomb)
        enemyIndicators.emplace_back(indicator);
    // A second animal or chest arrow replaces the reference to the first, which ResetIndicator
    // then no longer reaches.
    if (type == Indicator::IndicatorType::Animal) animalIndicator = Ref<Indicator>(indicator);
    if (type == Indicator::IndicatorType::Chest) chestIndicator = Ref<Indicator>(indicator);
    return indicator;
}

void IndicatorManager::ResetIndicator() {
    for (auto& indicator : enemyIndicators)
        if (indicator) indicator->gameObject()->SetActive(false);
    if (animalIndicator) animalIndicator->gameObject()->SetActive(false);
    if (chestIndicator) chestIndicator->gameObject()->SetActive(false);
}

Indicator* IndicatorManager::GetAvailableEnemyIndicator() {
    for (auto& indicator : enemyIndicators) {
        // Entries whose indicator is gone are passed over but stay in the list.
        if (!indicator || indicator->gameObject()->activeSelf()) continue;
        indicator->gameObject()->SetActive(true);
        return indicator.get();
    }
    return nullptr;
}
