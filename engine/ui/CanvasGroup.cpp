#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }

namespace {
/// Visits the enabled groups from `go` upwards until one ignores its parents; stops early when
/// `fn` returns false.
/// (Groups live on UI objects, so the walk follows the cached RectTransform chain.)
template <typename F> void WalkGroups(const GameObject* go, F&& fn) {
    const RectTransform* rt = nullptr;
    for (const Transform* t = go ? go->transform() : nullptr; t && !rt; t = t->parent())
        rt = t->gameObject()->GetComponent<RectTransform>();
    for (; rt; rt = rt->parentRect()) {
        bool stop = false;
        for (const UIBehaviour* ui : rt->uiBehaviours()) {
            if (ui->uiRole() != UiRole::Group || !ui->enabled()) continue;
            auto* g = static_cast<const CanvasGroup*>(ui);
            if (!fn(*g)) return;
            stop |= g->ignoreParentGroups();
        }
        if (stop) return;
    }
}
} // namespace

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    WalkGroups(go, [&](const CanvasGroup& g) { return ok = g.interactable(); });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    WalkGroups(go, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts(); });
    return ok;
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1.0f;
    WalkGroups(go, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

} // namespace engine
