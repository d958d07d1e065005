#pragma once
#include "engine/core/Behaviour.h"

#include <memory>
#include <vector>

namespace engine {
class Renderer;
class Texture;
} // namespace engine

/// Picks the arena floor's texture: it advances after every fifth level passed and wraps.
class MapGenerator : public engine::Behaviour {
public:
    static constexpr const char* ChangeKey = "change_background_map";
    static constexpr const char* CurrentBGKey = "current_bg";
    static bool Change();
    static void SetChange(bool v);
    static int CurrentBG();
    static void SetCurrentBG(int v);

    engine::Ref<engine::Renderer> floorRenderer;
    std::vector<std::shared_ptr<engine::Texture>> textures;

    /// The texture index this start settles on (applies the pending change and the wrap).
    static int Advance(int textureCount);

protected:
    void Start() override;
};
