#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

/// A directional light shining along its transform's +z. The scene uses the brightest enabled one;
/// its shadow map covers `RenderSettings::shadowDistance()` in front of each camera.
class Light : public Behaviour {
public:
    Light() = default;
    Light(const Light&) = default;
    ~Light() override;

    LightType type() const { return LightType::Directional; }
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float intensity() const { return intensity_; }
    void SetIntensity(float i) { intensity_ = i < 0.0f ? 0.0f : i; }
    LightShadows shadows() const { return shadows_; }
    void SetShadows(LightShadows s) { shadows_ = s; }
    /// 0 = no darkening, 1 = shadowed areas get ambient light only.
    float shadowStrength() const { return shadowStrength_; }
    void SetShadowStrength(float s);
    /// Depth bias in world units along the light.
    float shadowBias() const { return shadowBias_; }
    void SetShadowBias(float b) { shadowBias_ = b; }

    /// Unit vector the light travels along (world).
    Vec3 direction() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color color_{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity_ = 1.0f;
    LightShadows shadows_ = LightShadows::Soft;
    float shadowStrength_ = 0.75f;
    float shadowBias_ = 0.05f;
};

} // namespace engine
