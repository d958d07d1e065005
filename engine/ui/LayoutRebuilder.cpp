/*
 * Lays out a subtree in one go and settles the sizes an object's components compete over. Rebuild
 * collects controllers parents first, then finishes axis 0 before axis 1, so heights are worked
 * out with widths already set. On each axis the groups measure from the list's end, children
 * before parents, because a parent's totals read those of nested groups; placement then runs
 * forwards, since a child's room comes from its parent.
 */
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
    // One list serves each call, so Rebuild must not be entered again while it is walking it.
    static std::vector<UIBehaviour*> list;
    return list;
}

void Collect(const RectTransform* rt, std::vector<UIBehaviour*>& out) {
    // An inactive object cuts off its whole subtree.
    if (!rt || !rt->gameObject()->activeInHierarchy()) return;
    // Per object: fitters (own size) before groups (children's sizes).
    for (UiRole role : {UiRole::LayoutFitter, UiRole::LayoutGroup})
        for (UIBehaviour* ui : rt->uiBehaviours())
            if (ui->enabled() && ui->uiRole() == role) out.push_back(ui);
    for (const RectTransform* c : rt->childRects()) Collect(c, out);
}

/// Keeps the highest-priority value, the largest on a tie; negative values are not set.
struct Pick {
    float value = 0.0f;
    int priority = -1;
    // A LayoutElement's 80 at priority 1 beats 120 at priority 0, while its -1 leaves the 120 in
    // place. Starting at -1 lets an offer of priority 0 replace the initial value.
    void Offer(float v, int p) {
        if (v < 0) return;
        if (p > priority) value = v, priority = p;
        else if (p == priority) value = std::max(value, v);
    }
};

} // namespace

void LayoutRebuilder::Rebuild(RectTransform* root) {
    if (!root) return;
    auto& list = Controllers();
    list.clear();
    Collect(root, list);
    for (int axis = 0; axis < 2; ++axis) {
        for (size_t i = list.size(); i-- > 0;)
            if (list[i]->uiRole() == UiRole::LayoutGroup) static_cast<LayoutGroup*>(list[i])->CalculateLayoutInput(axis);
        for (UIBehaviour* ui : list) {
            if (ui->uiRole() == UiRole::LayoutFitter) static_cast<ContentSizeFitter*>(ui)->SetLayout(axis);
            else static_cast<LayoutGroup*>(ui)->SetLayout(axis);
        }
    }
    list.clear();
}

LayoutRebuilder::Sizes LayoutRebuilder::GetSizes(const RectTransform* rt, int axis) {
    Pick mn, pr, fl;
    for (const UIBehaviour* ui : rt->uiBehaviours()) {
        if (!ui->enabled()) continue;
        LayoutProps p;
        if (!ui->GetLayoutProperties(axis, p)) continue;
        mn.Offer(p.min, p.priority);
        pr.Offer(p.preferred, p.priority);
        fl.Offer(p.flexible, p.priority);
    }
    // A min of 50 with a preferred of 30 reports 50 for both.
    return {mn.value, std::max(mn.value, pr.value), fl.value};
}

float LayoutRebuilder::GetMinSize(const RectTransform* rt, int axis) { return GetSizes(rt, axis).min; }
float LayoutRebuilder::GetPreferredSize(const RectTransform* rt, int axis) { return GetSizes(rt, axis).preferred; }
float LayoutRebuilder::GetFlexibleSize(const RectTransform* rt, int axis) { return GetSizes(rt, axis).flexible; }

bool LayoutRebuilder::IgnoresLayout(const RectTransform* rt) {
    for (const UIBehaviour* ui : rt->uiBehaviours())
        if (ui->uiRole() == UiRole::LayoutElement && ui->enabled() && static_cast<const LayoutElement*>(ui)->ignoreLayout())
            return true;
    return false;
}

} // namespace engine
