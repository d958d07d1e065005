/*
 * Resizes a rectangle along one axis to the size its layout asks for.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::SetLayout(int axis) {
    FitMode m = fit_[axis];
    if (m == FitMode::Unconstrained) return;
    RectTransform* rt = rectTransform();
    float size = m == FitMode::MinSize ? LayoutRebuilder::GetMinSize(rt, axis) : LayoutRebuilder::GetPreferredSize(rt, axis);
    // A size that already matches is not written again.
    if (rt->rect().size()[axis] != size) rt->SetSizeWithCurrentAnchors(axis, size);
}

} // namespace engine
