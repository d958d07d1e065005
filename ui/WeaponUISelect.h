#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "foundation/Node.h"

namespace engine {
class GameObject;
}

namespace Nimbrel::Scripts::Application::Data {
class WeaponData;
}
class WeaponSelectPopup;

/// One panel of the weapon carousel: the weapon's icon and a bar of its hits left, or the
/// bare-hands picture for the no-weapon panel.
class WeaponUISelect : public Nimbrel::Node {
public:
    using WeaponData = Nimbrel::Scripts::Application::Data::WeaponData;
    static constexpr float kBarSeconds = 0.2f;

    engine::Ref<WeaponSelectPopup> weaponSelectPopup;
    /// Shown by the no-weapon panel.
    std::string noneImage;
    WeaponData* data = nullptr;
    /// The icon's image and the bar (an image filled from the left).
    engine::Ref<Nimbrel::Node> weaponImage;
    engine::Ref<Nimbrel::Node> percent;
    /// The bar's whole row (its back and fill), hidden for bare hands; `percent` alone when unset.
    engine::Ref<engine::GameObject> bar;

    /// With a weapon the panel follows its hits (CurrentHitChanged); with none it shows bare hands.
    void SetData(WeaponData* weapon);
    /// Animates the bar to hits left / full hits.
    void UpdatePercent();

protected:
    void OnDestroy() override;
};
