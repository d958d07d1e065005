#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }

namespace {
/// Visits the enabled groups from `go` upwards until one ignores its parents; stops early when
/// `fn` returns false.
template <typename F> void WalkGroups(const GameObject* go, F&& fn) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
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
