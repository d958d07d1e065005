/*
 * Measures a group's children along one axis, then places them in the room that axis has.
 * CalculateLayoutInput fills children_, sizes_ and the totals that GetLayoutProperties reports to
 * a parent; SetLayout reads them back. sizes_ holds one axis at a time, so SetLayout must follow
 * CalculateLayoutInput for the same axis, and axis 0 must come first because only it gathers the
 * children.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

float LayoutGroup::Alignment(int axis) const {
    int a = static_cast<int>(alignment_);
    // The enumerators run in rows of three, so LowerCenter (7) gives 0.5 across and 1 down, where
    // 0 is the top.
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

LayoutGroup::ChildSize LayoutGroup::Measure(RectTransform* child, int axis) const {
    ChildSize s;
    if (!control_[axis]) {
        s.min = s.preferred = child->sizeDelta()[axis];
        s.flexible = 0;
    } else {
        LayoutRebuilder::Sizes l = LayoutRebuilder::GetSizes(child, axis);
        s = {l.min, l.preferred, l.flexible};
    }
    if (expand_[axis]) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void LayoutGroup::CalculateLayoutInput(int axis) {
    if (axis == 0) {
        children_.clear();
        for (RectTransform* rt : rectTransform()->childRects())
            if (rt && rt->gameObject()->activeInHierarchy() && !LayoutRebuilder::IgnoresLayout(rt)) children_.push_back(rt);
    }
    float pad = Pad(axis);
    float tMin = pad, tPref = pad, tFlex = 0;
    // True on the axis the group does not stack along, such as axis 0 of a vertical group. Totals
    // there come from the largest child, not the sum.
    bool across = isVertical() != (axis == 1);
    sizes_.clear();
    for (RectTransform* c : children_) {
        ChildSize s = Measure(c, axis);
        sizes_.push_back(s);
        float mn = s.min, pr = s.preferred, fl = s.flexible;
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
    // Spacing was added after each child, so the last one comes off: three children 10 apart need
    // 20.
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
            // An uncontrolled child keeps its size and is aligned in its slot: 50 in a slot of 90,
            // centred, starts 20 in.
            float own = c->sizeDelta()[axis];
            c->SetInsetAndSizeFromParentEdge(edge, pos + (childSize - own) * Alignment(axis), own);
        }
    };
    if (across) {
        float inner = size - Pad(axis);
        for (size_t i = 0; i < children_.size(); ++i) {
            const ChildSize& s = sizes_[i];
            // With 180 inside the padding, a child preferring 100 gets 100, or 180 if flexible.
            // The inner max keeps the upper bound from falling below min, which std::clamp
            // requires.
            float required = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
            place(children_[i], StartOffset(axis, required), required);
        }
        return;
    }
    float pos = axis == 0 ? padding_.left : padding_.top;
    float flexMul = 0;
    float surplus = size - totalPreferred_[axis];
    if (surplus > 0) {
        // Without flexible children the spare room shifts the whole row instead; Pad comes off
        // because StartOffset adds it again.
        if (totalFlexible_[axis] == 0) pos = StartOffset(axis, totalPreferred_[axis] - Pad(axis));
        else flexMul = surplus / totalFlexible_[axis];
    }
    float lerp = 0;
    // Equal totals would divide by zero. With min 100, preferred 200 and size 150, each child ends
    // halfway between its min and preferred.
    if (totalMin_[axis] != totalPreferred_[axis])
        lerp = Mathf::Clamp01((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]));
    for (size_t i = 0; i < children_.size(); ++i) {
        const ChildSize& s = sizes_[i];
        float childSize = s.min + (s.preferred - s.min) * lerp + s.flexible * flexMul;
        place(children_[i], pos, childSize);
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
