#pragma once

namespace engine {
class Scene;
} // namespace engine

namespace content {

/// "Demo": the model kit on show in a portrait view: a sand arena over water with the hero, two
/// enemies, four animals (one a hybrid), props, a cage and an open chest, under a soft-shadowed sun
/// and a slowly orbiting camera.
class DemoScene {
public:
    /// Registers "Demo", "Gallery" (every species, a few hybrids and every outfit in rows) and
    /// "Poses" (the humanoid clips, each held at a telling moment) and "AppIcon" (the square picture
    /// the package installs as the game's icon, rendered at build time with --screenshot).
    static void Register();
    static void Build(engine::Scene& scene);
    static void BuildGallery(engine::Scene& scene);
    static void BuildPoses(engine::Scene& scene);
    static void BuildAppIcon(engine::Scene& scene);
};

} // namespace content
