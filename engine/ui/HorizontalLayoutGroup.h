#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

/// Children left to right.
class HorizontalLayoutGroup : public LayoutGroup {
public:
    bool isVertical() const override { return false; }
};

} // namespace engine
