/*
 * Keeps a light registered with RenderSystem while enabled and takes its direction from the
 * transform.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace engine {

// Covers destruction while still registered, which could leave a dangling pointer.
Light::~Light() { RenderSystem::Get().Unregister(this); }
void Light::OnEnable() { RenderSystem::Get().Register(this); }
void Light::OnDisable() { RenderSystem::Get().Unregister(this); }

void Light::SetShadowStrength(float s) { shadowStrength_ = std::clamp(s, 0.0f, 1.0f); }

Vec3 Light::direction() const { return transform()->forward(); }

} // namespace engine
