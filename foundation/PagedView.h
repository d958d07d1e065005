#pragma once
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class RectTransform;
class Toggle;
} // namespace engine

namespace Nimbrel {

/// Pages of a popup that show one at a time, each with a page dot (a toggle, on for the shown page).
class PagedView {
public:
    /// Shows `page` clamped to the pages there are, alone, with its dot on (without notifying);
    /// returns the page shown (0 without pages).
    static int Show(const std::vector<engine::Ref<engine::RectTransform>>& pages,
                    const std::vector<engine::Ref<engine::Toggle>>& dots, int page);
};

} // namespace Nimbrel
