#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine {

/// Sets the scale of a screen-space canvas. ScaleWithScreenSize (the default) scales the reference
/// resolution to the screen: MatchWidthOrHeight matches its width (0), its height (1) or a log-space
/// blend between; Expand keeps the whole reference rectangle on screen (the smaller ratio), so a
/// portrait layout in a landscape window gains room at the sides instead of overlapping itself.
class CanvasScaler : public UIBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode m) { mode_ = m; }
    Vec2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 r);
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode m) { matchMode_ = m; }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);
    /// Used by ConstantPixelSize.
    float scaleFactor() const { return constant_; }
    void SetScaleFactor(float s);

    /// Screen pixels per reference pixel for a screen of w x h pixels.
    float ComputeScale(int width, int height) const;

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    Vec2 reference_{1080.0f, 1920.0f};
    float match_ = 0.0f;
    float constant_ = 1.0f;
};

} // namespace engine
