#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine {

/// Draws a copy of the object's graphic behind it, offset by effectDistance (reference pixels,
/// y up: the default falls down and to the right) in effectColor.
class Shadow : public UIBehaviour {
public:
    const Color& effectColor() const { return color_; }
    void SetEffectColor(const Color& c) { color_ = c; }
    Vec2 effectDistance() const { return distance_; }
    void SetEffectDistance(Vec2 d) { distance_ = d; }
    /// Multiplies the effect's alpha by the graphic's.
    bool useGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool v) { useGraphicAlpha_ = v; }

    UiRole uiRole() const override { return UiRole::Effect; }
    /// True for Outline.
    virtual bool isOutline() const { return false; }

private:
    Color color_{0, 0, 0, 0.5f};
    Vec2 distance_{4, -4};
    bool useGraphicAlpha_ = true;
};

} // namespace engine
