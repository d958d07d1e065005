/*
 * Reports the stored sizes at priority 1, unset negatives included, since LayoutRebuilder's Pick
 * skips those.
 */
#include "engine/ui/LayoutElement.h"

namespace engine {

bool LayoutElement::GetLayoutProperties(int axis, LayoutProps& out) const {
    if (ignoreLayout_) return false;
    out.min = min_[axis];
    out.preferred = preferred_[axis];
    out.flexible = flexible_[axis];
    out.priority = 1;
    return true;
}

} // namespace engine
