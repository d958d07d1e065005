#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine {

/// Overrides the sizes a layout group reads for this object (negative: not set), or takes it out of
/// the group's layout altogether.
class LayoutElement : public UIBehaviour {
public:
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool v) { ignoreLayout_ = v; }
    float minWidth() const { return min_.x; }
    void SetMinWidth(float v) { min_.x = v; }
    float minHeight() const { return min_.y; }
    void SetMinHeight(float v) { min_.y = v; }
    float preferredWidth() const { return preferred_.x; }
    void SetPreferredWidth(float v) { preferred_.x = v; }
    float preferredHeight() const { return preferred_.y; }
    void SetPreferredHeight(float v) { preferred_.y = v; }
    float flexibleWidth() const { return flexible_.x; }
    void SetFlexibleWidth(float v) { flexible_.x = v; }
    float flexibleHeight() const { return flexible_.y; }
    void SetFlexibleHeight(float v) { flexible_.y = v; }

    UiRole uiRole() const override { return UiRole::LayoutElement; }
    bool GetLayoutProperties(int axis, LayoutProps& out) const override;

private:
    bool ignoreLayout_ = false;
    Vec2 min_{-1.0f};
    Vec2 preferred_{-1.0f};
    Vec2 flexible_{-1.0f};
};

} // namespace engine
