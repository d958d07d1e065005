#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine {

/// Sizes its own rectangle to its layout's min or preferred size on each axis (a scroll view's
/// content following its layout group, a label following its text).
class ContentSizeFitter : public UIBehaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return fit_[0]; }
    void SetHorizontalFit(FitMode m) { fit_[0] = m; }
    FitMode verticalFit() const { return fit_[1]; }
    void SetVerticalFit(FitMode m) { fit_[1] = m; }

    void SetLayout(int axis);
    UiRole uiRole() const override { return UiRole::LayoutFitter; }

private:
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

} // namespace engine
