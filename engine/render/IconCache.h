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
///
/// With deferring on, GetLater leaves the drawing for later frames: a screen built with forty
/// pictures it does not show yet draws its first frame without waiting for them (a software
/// renderer spends tens of milliseconds on each).
class IconCache {
public:
    /// Builds a model in the active scene and returns its root.
    using Builder = std::function<GameObject*()>;
    /// The icon under `key`, rendered on first request. Call outside component iteration (start-up,
    /// scene builders, button handlers).
    static std::shared_ptr<Texture> Get(const std::string& key, const Builder& build, const IconStyle& style = {});
    /// Like Get, but while deferring is on the picture is drawn at the end of a later frame (the
    /// texture is returned at once and stays blank until then). Meant for builders that only make
    /// meshes: `build` runs later and must own what it captures. Asking for a waiting icon by key
    /// (Get, GetLater) moves it to the front of the queue.
    static std::shared_ptr<Texture> GetLater(const std::string& key, Builder build, const IconStyle& style = {});
    /// Deferring is for windowed play only: a run that must be reproduced frame for frame (replays,
    /// screenshots, tests) draws every icon when asked.
    static void SetDeferred(bool on);
    /// Draws waiting icons asked for at least two frames ago (the frame that asked is drawn, then
    /// the next one, without them), oldest first unless asked for again, until `budgetMs` is spent:
    /// at least one per call. RenderSystem calls it at the end of every frame.
    static void RenderPending(double budgetMs);
    static int pendingCount();
    static bool Has(const std::string& key);
    static int count();
    /// Forgets every icon and every waiting one (tests).
    static void Clear();
};

} // namespace engine
