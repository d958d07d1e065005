#pragma once
#include "engine/core/MathTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Texture;

/// How an icon frames its model.
struct IconStyle {
    int size = 256;
    /// Direction the icon camera looks along (world); the model is framed from the other side.
    Vec3 viewDirection{-0.35f, -0.35f, 1.0f};
    float fieldOfView = 30.0f;
    /// Extra room around the model's bounding sphere (1 = touching the edges).
    float padding = 1.08f;
    Color background{0.0f, 0.0f, 0.0f, 0.0f};
};

/// Model pictures for the UI (species, weapons, outfits, boosters): the model is built, framed by
/// its bounds, rendered once into a texture with its own camera and light, then destroyed. Icons
/// are kept for the run by key, so scene reloads reuse them. Headless runs get blank textures.
class IconCache {
public:
    /// Builds a model in the active scene and returns its root.
    using Builder = std::function<GameObject*()>;
    /// The icon under `key`, rendered on first request. Call outside component iteration (start-up,
    /// scene builders, button handlers).
    static std::shared_ptr<Texture> Get(const std::string& key, const Builder& build, const IconStyle& style = {});
    static bool Has(const std::string& key);
    static int count();
    /// Forgets every icon (tests).
    static void Clear();
};

} // namespace engine
