#pragma once
#include "engine/render/FloatCurve.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace engine {

class Mesh;

/// A camera-facing strip through a list of points (world space by default, else the object's).
/// Width runs from `startWidth` to `endWidth` (times the optional width curve); colour from
/// `startColor` to `endColor`, or along `colorGradient` once one is set. Draws with the "Line"
/// shader unless given another material.
class LineRenderer : public Renderer {
public:
    LineRenderer();
    LineRenderer(const LineRenderer& other);

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int n);
    Vec3 GetPosition(int index) const;
    void SetPosition(int index, const Vec3& p);
    void SetPositions(const std::vector<Vec3>& points);
    const std::vector<Vec3>& positions() const { return positions_; }

    bool useWorldSpace() const { return worldSpace_; }
    void SetUseWorldSpace(bool w);
    bool loop() const { return loop_; }
    void SetLoop(bool l) { loop_ = l; }
    float startWidth() const { return startWidth_; }
    void SetStartWidth(float w);
    float endWidth() const { return endWidth_; }
    void SetEndWidth(float w);
    /// Sets both ends.
    void SetWidth(float w) {
        SetStartWidth(w);
        SetEndWidth(w);
    }
    const FloatCurve& widthCurve() const { return widthCurve_; }
    void SetWidthCurve(FloatCurve c) { widthCurve_ = std::move(c); }
    const Color& startColor() const { return startColor_; }
    void SetStartColor(const Color& c);
    const Color& endColor() const { return endColor_; }
    void SetEndColor(const Color& c);
    const Gradient& colorGradient() const { return gradient_; }
    /// Replaces start/end colours (they read back as the gradient's ends).
    void SetColorGradient(const Gradient& g);

    void Collect(DrawList& out, const RenderView& view) override;

protected:
    Bounds ComputeBounds() const override;

private:
    Vec3 WorldPoint(int i) const;
    std::vector<Vec3> positions_;
    bool worldSpace_ = true;
    bool loop_ = false;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.1f;
    FloatCurve widthCurve_;
    Color startColor_{1.0f};
    Color endColor_{1.0f};
    Gradient gradient_;
    bool useGradient_ = false;
    std::shared_ptr<Mesh> mesh_;
    std::vector<Vec3> scratchPoints_;
    std::vector<float> scratchWidths_;
    std::vector<Color> scratchColors_;
};

} // namespace engine
