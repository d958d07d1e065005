#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

float LayoutGroup::Alignment(int axis) const {
    int a = static_cast<int>(alignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

void LayoutGroup::ChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const {
    if (!control_[axis]) {
        min = preferred = child->sizeDelta()[axis];
        flexible = 0;
    } else {
        min = LayoutRebuilder::GetMinSize(child, axis);
        preferred = LayoutRebuilder::GetPreferredSize(child, axis);
        flexible = LayoutRebuilder::GetFlexibleSize(child, axis);
    }
    if (expand_[axis]) flexible = std::max(flexible, 1.0f);
}

void LayoutGroup::CalculateLayoutInput(int axis) {
    if (axis == 0) {
        children_.clear();
        for (Transform* t : transform()->children()) {
            if (!t->gameObject()->activeInHierarchy()) continue;
            auto* rt = t->gameObject()->GetComponent<RectTransform>();
            if (rt && !LayoutRebuilder::IgnoresLayout(rt)) children_.push_back(rt);
        }
    }
    float pad = Pad(axis);
    float tMin = pad, tPref = pad, tFlex = 0;
    bool across = isVertical() != (axis == 1);
    for (RectTransform* c : children_) {
        float mn, pr, fl;
        ChildSizes(c, axis, mn, pr, fl);
        if (across) {
            tMin = std::max(mn + pad, tMin);
            tPref = std::max(pr + pad, tPref);
            tFlex = std::max(fl, tFlex);
        } else {
            tMin += mn + spacing_;
            tPref += pr + spacing_;
            tFlex += fl;
        }
    }
    if (!across && !children_.empty()) tMin -= spacing_, tPref -= spacing_;
    totalMin_[axis] = tMin;
    totalPreferred_[axis] = std::max(tMin, tPref);
    totalFlexible_[axis] = tFlex;
}

float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    float surplus = rectTransform()->rect().size()[axis] - (requiredWithoutPadding + Pad(axis));
    return (axis == 0 ? padding_.left : padding_.top) + surplus * Alignment(axis);
}

void LayoutGroup::SetLayout(int axis) {
    float size = rectTransform()->rect().size()[axis];
    bool across = isVertical() != (axis == 1);
    auto edge = axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top;
    auto place = [&](RectTransform* c, float pos, float childSize) {
        if (control_[axis]) {
            c->SetInsetAndSizeFromParentEdge(edge, pos, childSize);
        } else {
            float own = c->sizeDelta()[axis];
            c->SetInsetAndSizeFromParentEdge(edge, pos + (childSize - own) * Alignment(axis), own);
        }
    };
    if (across) {
        float inner = size - Pad(axis);
        for (RectTransform* c : children_) {
            float mn, pr, fl;
            ChildSizes(c, axis, mn, pr, fl);
            float required = std::clamp(inner, mn, std::max(mn, fl > 0 ? size : pr));
            place(c, StartOffset(axis, required), required);
        }
        return;
    }
    float pos = axis == 0 ? padding_.left : padding_.top;
    float flexMul = 0;
    float surplus = size - totalPreferred_[axis];
    if (surplus > 0) {
        if (totalFlexible_[axis] == 0) pos = StartOffset(axis, totalPreferred_[axis] - Pad(axis));
        else flexMul = surplus / totalFlexible_[axis];
    }
    float lerp = 0;
    if (totalMin_[axis] != totalPreferred_[axis])
        lerp = Mathf::Clamp01((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]));
    for (RectTransform* c : children_) {
        float mn, pr, fl;
        ChildSizes(c, axis, mn, pr, fl);
        float childSize = mn + (pr - mn) * lerp + fl * flexMul;
        place(c, pos, childSize);
        pos += childSize + spacing_;
    }
}

bool LayoutGroup::GetLayoutProperties(int axis, LayoutProps& out) const {
    out.min = totalMin_[axis];
    out.preferred = totalPreferred_[axis];
    out.flexible = totalFlexible_[axis];
    return true;
}

} // namespace engine
