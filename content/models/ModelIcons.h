#pragma once
#include <memory>
#include <string>

namespace engine {
class Texture;
} // namespace engine

namespace content {

/// Pictures of models for the UI, rendered once per run (see engine::IconCache; drawn a few frames
/// later while deferring is on): species (hybrids
/// too), hero outfits, and props by name ("Crate", "Barrel", "Chest", "Cage", "Coin", "Food").
class ModelIcons {
public:
    static std::shared_ptr<engine::Texture> Species(const std::string& species, int size = 256);
    static std::shared_ptr<engine::Texture> Outfit(const std::string& outfit, int size = 256);
    static std::shared_ptr<engine::Texture> Prop(const std::string& prop, int size = 192);
};

} // namespace content
