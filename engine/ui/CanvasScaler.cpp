/*
 * Turns a screen size into one canvas scale, relying on setters that keep the reference size and
 * constant factor above zero and the match within 0 to 1.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasScaler::SetReferenceResolution(Vec2 r) {
    if (r.x <= 0 || r.y <= 0) {
        Log::Error("CanvasScaler: reference resolution {}x{} is not a size", r.x, r.y);
        return;
    }
    reference_ = r;
}

void CanvasScaler::SetMatchWidthOrHeight(float m) { match_ = Mathf::Clamp01(m); }

void CanvasScaler::SetScaleFactor(float s) { constant_ = s > 0.0f ? s : 1.0f; }

float CanvasScaler::ComputeScale(int width, int height) const {
    if (mode_ == ScaleMode::ConstantPixelSize || width <= 0 || height <= 0) return constant_;
    float rw = static_cast<float>(width) / reference_.x;
    float rh = static_cast<float>(height) / reference_.y;
    if (matchMode_ == ScreenMatchMode::Expand) return std::min(rw, rh);
    // Averaging logs lets opposite ratios cancel: rw 2, rh 0.5 and match 0.5 give logs 1 and -1,
    // so the scale is 1.
    float lw = std::log2(rw);
    float lh = std::log2(rh);
    return std::exp2(Mathf::LerpUnclamped(lw, lh, match_));
}

} // namespace engine
