#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class MeshRenderer;
}

/// The short flash of a struck fighter: every active MeshRenderer under the object is mixed
/// towards a warm white, fully at the hit and fading out over kSeconds of real time, so it shows
/// through the hit-stop and a pause. The flash lives in each renderer's instance data, so the
/// fighter stays in its shared batches; the renderer list is gathered at each hit (an outfit may
/// have rebuilt the model) into storage that keeps its capacity.
class HitFlash : public engine::Behaviour {
public:
    /// Real seconds from the hit to no flash.
    static constexpr float kSeconds = 0.1f;
    /// The flash colour (rgb) and its weight at the hit (a).
    static constexpr engine::Color kColor{1.0f, 0.97f, 0.88f, 0.85f};

    /// Starts the flash again from full.
    void Flash();
    /// The weight given to the renderers now, 0 when not flashing.
    float weight() const;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Apply(float weight);

    float left_ = 0.0f;
    std::vector<engine::MeshRenderer*> scratch_;
    std::vector<engine::Ref<engine::MeshRenderer>> renderers_;
};
