/*
 * Runs the weapon offer that a chest opens through the WeaponChest::openOffer hook. Show draws
 * catalogue indices if none are held, deals the weapons out to the cells, stops time and slides
 * the card in. The indices stay in randomNumbers, so a reopened offer draws on the same weapons.
 * Time stands still from Show until Hide, so each way out of the offer has to go through Hide.
 */
#include "ui/TreasurePopup.h"

#include "battle/fighters/Character.h"
#include "battle/match/GameConfig.h"
#include "battle/match/Slow.h"
#include "battle/pickups/WeaponChest.h"
#include "battle/weapons/WeaponsManager.h"
#include "ui/TreasureItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <numeric>

using namespace engine;
using Nimbrel::Application::Manager::WeaponsManager;
using Nimbrel::Scripts::Application::Data::WeaponData;

void TreasurePopup::Awake() {
    instance = this;
    // The lambda reads instance when it is called, so once OnDestroy has cleared it the hook
    // answers false.
    WeaponChest::openOffer = [] { return instance && instance->Show(); };
}

void TreasurePopup::OnDestroy() {
    // A newer popup may have taken over instance in its own Awake; that one must stay registered.
    if (instance.get() == this) instance = nullptr;
}

void TreasurePopup::Start() {
    if (!wired_) {
        wired_ = true;
        if (closeButton) closeButton->onClick.AddListener(Delegate<void()>::Bind(this, &TreasurePopup::Hide));
        for (const auto& item : treasureItems)
            if (item) item->treasurePopup = this;
    }
    // An offer opened before Start has its indices already; a second draw would no longer match
    // the cells.
    if (randomNumbers.empty()) Draw();
    if (panel && !isShown()) panel->SetActive(false);
}

void TreasurePopup::Draw() {
    if (!weaponCollection) weaponCollection = WeaponsManager::GetWeaponCollection();
    randomNumbers.clear();
    const int count = weaponCollection ? static_cast<int>(weaponCollection->weaponDatas.size()) : 0;
    const int n = std::min(kOffered, count);
    if (n < kOffered) Log::Warning("TreasurePopup: the catalogue holds {} weapons; offering {}", count, n);
    // A partial shuffle: distinct indices, uniform, and a bounded number of draws.
    std::vector<int> pool(static_cast<size_t>(count));
    std::iota(pool.begin(), pool.end(), 0);
    for (int i = 0; i < n; ++i) {
        // Slot i trades with a slot from i onward, so earlier picks stay put. With 5 weapons and j
        // = 3, 1, 4 the pool 0 1 2 3 4 becomes 3 1 2 0 4, stays so, then becomes 3 1 4 0 2, and
        // the picks are 3, 1, 4.
        const int j = Random::Range(i, count);
        std::swap(pool[static_cast<size_t>(i)], pool[static_cast<size_t>(j)]);
        randomNumbers.push_back(pool[static_cast<size_t>(i)]);
    }
}

bool TreasurePopup::isShown() const { return panel && panel->activeSelf(); }

bool TreasurePopup::Show() {
    if (!weaponCollection) weaponCollection = WeaponsManager::GetWeaponCollection();
    if (randomNumbers.empty()) Draw();
    if (!weaponCollection || randomNumbers.empty() || treasureItems.empty() || !panel) {
        Log::Warning("TreasurePopup::Show: nothing to offer");
        return false;
    }
    std::vector<WeaponData*> drawn;
    for (int i : randomNumbers) drawn.push_back(&weaponCollection->weaponDatas[static_cast<size_t>(i)]);
    // The most expensive (the earliest of equal prices) goes to the video cell, the last one.
    auto best = std::max_element(drawn.begin(), drawn.end(),
                                 [](const WeaponData* a, const WeaponData* b) { return a->price < b->price; });
    // Read before the erase, which invalidates best. Prices 300, 900, 500 send the 900 to the
    // video cell and leave 300 and 500 for the coin cells.
    WeaponData* video = *best;
    drawn.erase(best);
    const size_t cells = treasureItems.size();
    for (size_t c = 0; c < cells; ++c) {
        TreasureItem* item = treasureItems[c].get();
        if (!item) continue;
        const bool isVideo = c + 1 == cells;
        item->unlockType = isVideo ? TreasureUnlockType::Video : TreasureUnlockType::Coin;
        // Coin cells without a weapon get null, which hides them; with a single weapon drawn just
        // the video cell shows.
        item->SetData(isVideo ? video : (c < drawn.size() ? drawn[c] : nullptr));
    }
    if (Slow::Manager) Slow::Manager->ForcePause(true);
    else Time::SetTimeScale(0.0f);
    panel->SetActive(true);
    if (RectTransform* card = popup.get()) {
        // A slide still running from an earlier opening would compete for the same position.
        Tweens::Kill(card);
        card->SetAnchoredPosition(Vec2(0.0f, kStartY));
        // Time was stopped above, so a tween on scaled time would leave the card at kStartY.
        DOAnchorPosY(card, kRestY, kSlideSeconds).SetUpdate(true);
    }
    return true;
}

void TreasurePopup::Hide() {
    if (panel) panel->SetActive(false);
    if (Slow::Manager) Slow::Manager->ForcePause(false);
    else Time::SetTimeScale(1.0f);
    if (GameConfig::Manager && GameConfig::Manager->chest) GameConfig::Manager->chest->SetActive(false);
}
