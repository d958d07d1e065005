#pragma once
#include "foundation/Node.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class MeshRenderer;
} // namespace engine

/// The root of one map object level's model: pops in when shown and takes the built or the
/// see-through look.
class MapObject : public Nimbrel::Node {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    bool isInit = false;

    void Init();
    /// Gathers the renderers, then scales from 0.3 to 1 in 0.15 s (out-back).
    void Show();
    void SetMaterials(const std::shared_ptr<engine::Material>& material);
    /// Back to the materials the model was built with (the built look keeps the model's colours).
    void RestoreMaterials();

private:
    std::vector<std::vector<std::shared_ptr<engine::Material>>> originals_;
};
