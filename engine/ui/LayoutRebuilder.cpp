#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

std::vector<UIBehaviour*>& Controllers() {
    static std::vector<UIBehaviour*> list;
    return list;
}

void Collect(GameObject* go, std::vector<UIBehaviour*>& out) {
    if (!go->activeInHierarchy()) return;
    // Per object: fitters (own size) before groups (children's sizes).
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : go->components()) {
            auto* ui = dynamic_cast<UIBehaviour*>(c.get());
            if (!ui || !ui->enabled() || ui->uiRole() != UiRole::LayoutController) continue;
            bool fitter = dynamic_cast<ContentSizeFitter*>(ui) != nullptr;
            if (fitter == (pass == 0)) out.push_back(ui);
        }
    for (Transform* t : go->transform()->children()) Collect(t->gameObject(), out);
}

/// 0 min, 1 preferred, 2 flexible.
float Property(const RectTransform* rt, int axis, int which) {
    float best = 0.0f;
    int priority = -1;
    for (const auto& c : rt->gameObject()->components()) {
        auto* ui = dynamic_cast<const UIBehaviour*>(c.get());
        if (!ui || !ui->enabled()) continue;
        LayoutProps p;
        if (!ui->GetLayoutProperties(axis, p)) continue;
        float v = which == 0 ? p.min : which == 1 ? p.preferred : p.flexible;
        if (v < 0) continue;
        if (p.priority > priority) best = v, priority = p.priority;
        else if (p.priority == priority) best = std::max(best, v);
    }
    return best;
}

} // namespace

void LayoutRebuilder::Rebuild(RectTransform* root) {
    if (!root) return;
    auto& list = Controllers();
    list.clear();
    Collect(root->gameObject(), list);
    for (int axis = 0; axis < 2; ++axis) {
        for (size_t i = list.size(); i-- > 0;)
            if (auto* g = dynamic_cast<LayoutGroup*>(list[i])) g->CalculateLayoutInput(axis);
        for (UIBehaviour* ui : list) {
            if (auto* f = dynamic_cast<ContentSizeFitter*>(ui)) f->SetLayout(axis);
            else static_cast<LayoutGroup*>(ui)->SetLayout(axis);
        }
    }
    list.clear();
}

float LayoutRebuilder::GetMinSize(const RectTransform* rt, int axis) { return Property(rt, axis, 0); }

float LayoutRebuilder::GetPreferredSize(const RectTransform* rt, int axis) {
    return std::max(Property(rt, axis, 0), Property(rt, axis, 1));
}

float LayoutRebuilder::GetFlexibleSize(const RectTransform* rt, int axis) { return Property(rt, axis, 2); }

bool LayoutRebuilder::IgnoresLayout(const RectTransform* rt) {
    for (const auto& c : rt->gameObject()->components())
        if (auto* e = dynamic_cast<const LayoutElement*>(c.get()); e && e->enabled() && e->ignoreLayout()) return true;
    return false;
}

} // namespace engine
