/*
 * Caches the object's RectTransform on first use, looks it up again when the cached reference is
 * empty, and adds one on attach if missing.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* UIBehaviour::rectTransform() const {
    RectTransform* r = rect_.get();
    if (!r) {
        r = GetComponent<RectTransform>();
        rect_ = r;
    }
    return r;
}

bool UIBehaviour::GetLayoutProperties(int, LayoutProps&) const { return false; }

void UIBehaviour::OnAttached() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

} // namespace engine
