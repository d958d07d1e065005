/*
 * Switches a popup to one page by activating it and deactivating the others, then sets the dots to
 * match.
 */
#include "foundation/PagedView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace Nimbrel {

int PagedView::Show(const std::vector<engine::Ref<engine::RectTransform>>& pages,
                    const std::vector<engine::Ref<engine::Toggle>>& dots, int page) {
    if (pages.empty()) return 0;
    // With 3 pages, a request for 5 shows index 2 and -1 shows 0. The clamp needs at least one
    // page, hence the early return.
    const int shown = std::clamp(page, 0, static_cast<int>(pages.size()) - 1);
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i]) pages[i]->gameObject()->SetActive(static_cast<int>(i) == shown);
    for (size_t i = 0; i < dots.size(); ++i)
        if (dots[i]) dots[i]->SetIsOnWithoutNotify(static_cast<int>(i) == shown);
    return shown;
}

} // namespace Nimbrel
