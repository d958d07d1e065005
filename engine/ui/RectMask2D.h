#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine {

/// Clips everything below it to its rectangle (the screen-aligned bounds of its corners), and stops
/// hits outside it. Masks nest by intersection.
class RectMask2D : public UIBehaviour {
public:
    UiRole uiRole() const override { return UiRole::Mask; }
};

} // namespace engine
