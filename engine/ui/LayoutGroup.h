#pragma once
#include "engine/ui/Rect.h"
#include "engine/ui/UIBehaviour.h"

#include <vector>

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

/// Lines its active children up along one axis (HorizontalLayoutGroup, VerticalLayoutGroup),
/// between `padding`, `spacing` apart. With childControl on an axis it sets the children's sizes
/// from their min / preferred / flexible sizes (LayoutElement, Text, Image, nested groups);
/// childForceExpand hands them the spare room. The children are anchored to the top-left.
/// Groups report their own sizes to the layout above them. Layout runs once a frame before
/// drawing (and before hit tests), children first for sizes, parents first for placement.
class LayoutGroup : public UIBehaviour {
public:
    const RectOffset& padding() const { return padding_; }
    void SetPadding(const RectOffset& p) { padding_ = p; }
    float spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    TextAnchor childAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor a) { alignment_ = a; }
    bool childControlWidth() const { return control_[0]; }
    void SetChildControlWidth(bool v) { control_[0] = v; }
    bool childControlHeight() const { return control_[1]; }
    void SetChildControlHeight(bool v) { control_[1] = v; }
    bool childForceExpandWidth() const { return expand_[0]; }
    void SetChildForceExpandWidth(bool v) { expand_[0] = v; }
    bool childForceExpandHeight() const { return expand_[1]; }
    void SetChildForceExpandHeight(bool v) { expand_[1] = v; }

    virtual bool isVertical() const = 0;
    /// Totals of the children along an axis (axis 0 gathers the children first).
    void CalculateLayoutInput(int axis);
    /// Sizes and places the children along an axis.
    void SetLayout(int axis);

    UiRole uiRole() const override { return UiRole::LayoutGroup; }
    bool GetLayoutProperties(int axis, LayoutProps& out) const override;

private:
    struct ChildSize {
        float min, preferred, flexible;
    };
    ChildSize Measure(RectTransform* child, int axis) const;
    float StartOffset(int axis, float requiredWithoutPadding) const;
    float Alignment(int axis) const;
    float Pad(int axis) const { return axis == 0 ? padding_.horizontal() : padding_.vertical(); }

    RectOffset padding_;
    float spacing_ = 0;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool control_[2] = {false, false};
    bool expand_[2] = {true, true};
    Vec2 totalMin_{0}, totalPreferred_{0}, totalFlexible_{0};
    std::vector<RectTransform*> children_; // valid during one layout pass
    std::vector<ChildSize> sizes_;         // of children_, along the axis being laid out
};

} // namespace engine
