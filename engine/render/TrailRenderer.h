#pragma once
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace engine {

class Mesh;

/// A strip left behind a moving object: a point every `minVertexDistance` world units, each living
/// `time` seconds; width and colour run from the head (start) to the tail (end). Points are kept in
/// a fixed pool of 256.
class TrailRenderer : public Renderer {
public:
    TrailRenderer();
    TrailRenderer(const TrailRenderer& other);

    /// Seconds a point lives.
    float time() const { return time_; }
    void SetTime(float seconds);
    float minVertexDistance() const { return minDistance_; }
    void SetMinVertexDistance(float d) { minDistance_ = std::max(0.001f, d); }
    float startWidth() const { return startWidth_; }
    void SetStartWidth(float w) { startWidth_ = std::max(0.0f, w); }
    float endWidth() const { return endWidth_; }
    void SetEndWidth(float w) { endWidth_ = std::max(0.0f, w); }
    const Gradient& colorGradient() const { return gradient_; }
    void SetColorGradient(const Gradient& g) { gradient_ = g; }
    void SetStartColor(const Color& c);
    void SetEndColor(const Color& c);
    /// While false no new points are added; the old ones still fade.
    bool emitting() const { return emitting_; }
    void SetEmitting(bool e) { emitting_ = e; }
    /// Forgets every point.
    void Clear();
    int positionCount() const { return static_cast<int>(points_.size()); }

    void Tick(float dt) override;
    void Collect(DrawList& out, const RenderView& view) override;

protected:
    void OnEnable() override;
    Bounds ComputeBounds() const override;

private:
    struct Point {
        Vec3 position;
        float age;
    };
    static constexpr size_t kMaxPoints = 256;
    std::vector<Point> points_;
    float time_ = 0.5f;
    float minDistance_ = 0.1f;
    float startWidth_ = 0.5f;
    float endWidth_ = 0.0f;
    Gradient gradient_;
    bool emitting_ = true;
    std::shared_ptr<Mesh> mesh_;
    std::vector<Vec3> scratchPoints_;
    std::vector<float> scratchWidths_;
    std::vector<Color> scratchColors_;
};

} // namespace engine
