#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

/// Children top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
public:
    bool isVertical() const override { return true; }
};

} // namespace engine
