/*
 * Fills one weapon cell and turns a press on its button into an unlock. SetData stores the weapon
 * and shows the button that matches unlockType, so unlockType has to be set before that call. Both
 * purchase paths end in UnlockWeapon and then hide the popup; they differ in what must succeed
 * first, the coin payment or the ad callback.
 */
#include "ui/TreasureItem.h"

#include "battle/weapons/WeaponData.h"
#include "progression/CoinHolder.h"
#include "services/AdManager.h"
#include "ui/TreasurePopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

using namespace engine;

void TreasureItem::Start() { Wire(); }

void TreasureItem::Wire() {
    if (wired_) return;
    // Start and SetData both come here; without the flag one press would run its purchase handler
    // twice.
    wired_ = true;
    if (buttonUnlockByCoin)
        buttonUnlockByCoin->onClick.AddListener(Delegate<void()>::Bind(this, &TreasureItem::OnButtonBuyByCoinClicked));
    if (buttonUnlockByVideo)
        buttonUnlockByVideo->onClick.AddListener(Delegate<void()>::Bind(this, &TreasureItem::OnButtonBuyByVideoClicked));
}

void TreasureItem::SetData(WeaponData* weapon) {
    // Cells built inside a closed popup have not started yet when it first opens.
    Wire();
    data = weapon;
    gameObject()->SetActive(weapon != nullptr);
    if (!weapon) return;
    const bool coin = unlockType == TreasureUnlockType::Coin;
    if (buttonUnlockByCoin) buttonUnlockByCoin->gameObject()->SetActive(coin);
    if (buttonUnlockByVideo) buttonUnlockByVideo->gameObject()->SetActive(!coin);
    if (weaponImage && !weapon->weaponSprite.empty()) weaponImage->SetSprite(std::string_view(weapon->weaponSprite));
    if (nameText) nameText->SetText(weapon->name);
    if (hitQtyText) hitQtyText->SetText(std::to_string(weapon->hitQty) + " hits");
    if (price) price->SetText("<sprite=0> " + std::to_string(weapon->price));
}

void TreasureItem::OnButtonBuyByCoinClicked() {
    // A balance equal to the price is enough: 500 coins buy a weapon priced 500.
    if (!data || CoinHolder::Coin() < data->price) return;
    if (CoinHolder::Instance) {
        // Payment comes before the unlock, so a refusal here leaves the weapon as it was.
        if (!CoinHolder::Instance->TryRemove(data->price)) return;
    } else {
        CoinHolder::SetCoin(CoinHolder::Coin() - data->price);
    }
    UnlockWeapon();
    if (treasurePopup) treasurePopup->Hide();
}

void TreasureItem::OnButtonBuyByVideoClicked() {
    AdManager* ads = AdManager::Instance();
    if (!data || !ads || !ads->IsRewardedAdReady()) return;
    // The callback can come after this cell is gone, so it holds a Ref and tests it before use.
    Ref<TreasureItem> self = this;
    ads->ShowReward(
        [self](bool ok) {
            if (!ok || !self) return;
            self->UnlockWeapon();
            if (self->treasurePopup) self->treasurePopup->Hide();
        },
        kPlacement);
}

void TreasureItem::UnlockWeapon() {
    if (data) data->UnlockWeapon();
}
