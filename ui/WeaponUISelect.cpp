/*
 * Ties one panel to one weapon record through the record's CurrentHitChanged callback. SetData
 * releases the old record, draws the new one and installs UpdatePercent there, and OnDestroy
 * releases it again.
 */
#include "ui/WeaponUISelect.h"

#include "battle/weapons/WeaponData.h"

#include "engine/core/GameObject.h"

#include <algorithm>

using namespace engine;

namespace {
constexpr const char* kProgress = "progress";
}

void WeaponUISelect::SetData(WeaponData* weapon) {
    // The record holds one callback, so it is cleared only when it is still this panel's own.
    if (data && data->CurrentHitChanged == Delegate<void()>::Bind(this, &WeaponUISelect::UpdatePercent))
        data->CurrentHitChanged = {};
    data = weapon;
    GameObject* row = bar ? bar.get() : (percent ? percent->gameObject() : nullptr);
    if (row) row->SetActive(weapon != nullptr);
    if (!weapon) {
        if (weaponImage && !noneImage.empty()) weaponImage->SetSprite(std::string_view(noneImage));
        return;
    }
    if (weaponImage && !weapon->weaponSprite.empty()) weaponImage->SetSprite(std::string_view(weapon->weaponSprite));
    UpdatePercent();
    weapon->CurrentHitChanged = Delegate<void()>::Bind(this, &WeaponUISelect::UpdatePercent);
}

void WeaponUISelect::UpdatePercent() {
    if (!data || !percent) return;
    // At least 1, so a full count of 0 cannot divide by zero. With 3 of 12 hits left the bar goes
    // to 0.25.
    const float full = static_cast<float>(std::max(1, data->hitQty));
    const float left = std::clamp(static_cast<float>(data->CurrentHit()) / full, 0.0f, 1.0f);
    // Stops the previous fill by name, so quick hits do not leave two animations pulling at the
    // same bar.
    percent->StopTween(kProgress);
    percent->Progress(kBarSeconds, left);
    percent->Name(kProgress);
    percent->Sequence();
}

void WeaponUISelect::OnDestroy() {
    // The record outlives the scene: a later hit must not call into this panel.
    if (data && data->CurrentHitChanged == Delegate<void()>::Bind(this, &WeaponUISelect::UpdatePercent))
        data->CurrentHitChanged = {};
}
