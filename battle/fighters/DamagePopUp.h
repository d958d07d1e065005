#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace engine {
class Prefab;
} // namespace engine

/// Floating damage numbers: a pooled copy of the text template pops in (out-back), rises 2 units
/// and fades (in-quad), then goes back to the pool 0.55 s after it appeared.
class DamagePopUp : public engine::Behaviour {
public:
    static inline engine::Ref<DamagePopUp> Manager;

    static constexpr const char* kTextPath = "Prefabs/Damage Text";
    static constexpr float kPopSeconds = 0.25f;
    /// The rise and the fade start together, this long after the popup appears.
    static constexpr float kHoldSeconds = 0.3f;
    static constexpr float kFadeSeconds = 0.25f;
    /// World units.
    static constexpr float kRise = 2.0f;

    /// A template with an engine::Text on its root or below (not owned); taken from kTextPath when
    /// left unset.
    const engine::Prefab* text = nullptr;
    engine::Color defaultColor{1.0f, 1.0f, 1.0f, 1.0f};

    /// Shows `mess` at world position `pos`, facing the arena camera.
    void SpawnText(std::string_view mess, const engine::Vec3& pos);

protected:
    void Awake() override;
    void OnDestroy() override;
};
