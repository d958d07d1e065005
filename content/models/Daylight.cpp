/*
 * Sets the global sky, fog and shadow settings, then creates the sun object and hands back its
 * light for further tuning.
 */
#include "content/models/Daylight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

namespace content {

Light* Daylight::Build() {
    // Must come first, since a reset after the setters below would discard their values.
    RenderSettings::Reset();
    RenderSettings::SetSkyColors(Color(0.45f, 0.70f, 0.96f, 1), Color(0.82f, 0.93f, 0.99f, 1));
    RenderSettings::SetFog(true);
    // Nearly the second sky colour, so distant geometry fades into the sky.
    RenderSettings::SetFogColor(Color(0.80f, 0.92f, 0.99f, 1));
    RenderSettings::SetFogStartDistance(30.0f);
    RenderSettings::SetFogEndDistance(70.0f);
    RenderSettings::SetShadowDistance(36.0f);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(52, 58, 0));
    Light* light = sun->AddComponent<Light>();
    light->SetColor(Color(1.0f, 0.95f, 0.86f, 1));
    light->SetIntensity(0.9f);
    light->SetShadowStrength(0.7f);
    return light;
}

} // namespace content
