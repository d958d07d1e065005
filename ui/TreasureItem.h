#pragma once
#include "engine/core/Ref.h"
#include "foundation/Node.h"

namespace engine {
class Button;
class Text;
} // namespace engine
namespace Nimbrel::Scripts::Application::Data {
class WeaponData;
}
class TreasurePopup;

/// How a treasure cell is paid.
enum class TreasureUnlockType { Coin = 0, Video = 1 };

/// One weapon of the treasure offer: its icon, its hits and the coin or video button.
class TreasureItem : public Nimbrel::Node {
public:
    using WeaponData = Nimbrel::Scripts::Application::Data::WeaponData;
    /// The rewarded video's placement.
    static constexpr const char* kPlacement = "UnlockWeapon";

    engine::Ref<TreasurePopup> treasurePopup;
    WeaponData* data = nullptr;
    TreasureUnlockType unlockType = TreasureUnlockType::Coin;
    engine::Ref<Nimbrel::Node> weaponImage;
    engine::Ref<engine::Text> nameText;
    /// "{0} hits".
    engine::Ref<engine::Text> hitQtyText;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Button> buttonUnlockByCoin;
    engine::Ref<engine::Button> buttonUnlockByVideo;

    void SetData(WeaponData* weapon);
    /// Pays from the wallet and takes the weapon; nothing when the balance is short.
    void OnButtonBuyByCoinClicked();
    /// Takes the weapon after a watched video; nothing without a loaded video or after a failed one.
    void OnButtonBuyByVideoClicked();
    void UnlockWeapon();

protected:
    void Start() override;

private:
    void Wire();
    bool wired_ = false;
};
