/*
 * Turns a map object's data, the animal count and the wallet into one view of a build cell, and
 * handles its buttons. SetData hides everything, lets ViewFor choose the view and shows just what
 * that view needs. A click changes the shop or the countdown, tells the screen through onChanged,
 * and then redraws the cell from the data, so the cell holds no progress of its own.
 */
#include "island/MapObjectCellView.h"

#include "island/CountdownManager.h"
#include "island/MapObjectData.h"
#include "island/MapObjectShop.h"
#include "island/WaitTimeUI.h"

#include "progression/CoinHolder.h"
#include "services/AdManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace {
// Takes both GameObjects and components, the latter switched through their owner. A part the scene
// did not assign is skipped.
template <typename T> void Show(const engine::Ref<T>& r, bool on) {
    if (!r) return;
    if constexpr (std::is_same_v<T, engine::GameObject>) r->SetActive(on);
    else r->gameObject()->SetActive(on);
}
void Set(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
} // namespace

void MapObjectCellView::Awake() {
    // Keeps a repeated call from adding the listeners twice, which would make one click buy twice.
    if (wired_) return;
    wired_ = true;
    engine::Ref<MapObjectCellView> self = this;
    if (buttonLevelUpByCoin) buttonLevelUpByCoin->onClick.AddListener([self] {
        if (self) self->OnButtonLevelUpByCoinClicked();
    });
    if (buttonUnlockFree) buttonUnlockFree->onClick.AddListener([self] {
        if (self) self->OnButtonUnlockFreeClicked();
    });
    if (buttonSkipWaiting) buttonSkipWaiting->onClick.AddListener([self] {
        if (self) self->OnButtonSkipWaitingClicked();
    });
}

// The order of tests decides. Waiting comes before Locked and prices, so a running build shows its
// time even when the last level is unlocked. The animal requirement comes before the price, so a
// free level can still be locked. With a price of 100, 100 coins give LevelUp and 99 give
// LevelUpGray.
MapObjectCellView::View MapObjectCellView::ViewFor(const MapObjectData& d, int ownedAnimals, int coins) {
    if (d.IsUnlockAll() && !d.IsWaiting()) return View::Done;
    if (d.IsWaiting()) return View::Waiting;
    if (ownedAnimals < d.petRequire) return View::Locked;
    const ObjectData* next = d.GetNextUnlockObjectData();
    if (!next) return View::Done;
    if (next->price == 0) return View::Free;
    return next->price > coins ? View::LevelUpGray : View::LevelUp;
}

// Cells are reused for other data, so each part is hidden before the view shows its own. Null data
// leaves the cell blank, with view_ unchanged.
void MapObjectCellView::SetData(MapObjectData* d) {
    data = d;
    Show(nameText, false);
    Show(buttonLevelUpByCoin, false);
    Show(buttonSkipWaiting, false);
    Show(buttonUnlockFree, false);
    Show(buttonLevelUpByCoinGray, false);
    Show(lockText, false);
    Show(petOwn, false);
    Show(additionPointText, false);
    Show(timeText, false);
    Show(coinText, false); // a cell that was bought kept its old price under the build's time
    if (!d) return;
    int owned = CountdownManager::GetUnlockedAnimalQty();
    view_ = ViewFor(*d, owned, CoinHolder::Coin());
    const ObjectData* cur = d->GetCurrentObjectData();
    const ObjectData* next = d->GetNextUnlockObjectData();
    // Done and Waiting show the current level, the others the one to be bought next. It can be
    // null, hence the tests below.
    const ObjectData* shown = (view_ == View::Done || view_ == View::Waiting) ? cur : next;
    if (shown && icon && setIcon) setIcon(icon.get(), shown->sprite);
    // The name is set for each view but stays hidden in Locked, which does not show it.
    if (shown) Set(nameText, shown->name);
    switch (view_) {
    case View::Done:
        Show(nameText, true);
        break;
    case View::Locked:
        Show(lockText, true);
        Set(lockText, fmt::format("Needs {} animals", d->petRequire));
        Show(petOwn, true);
        Set(petOwnText, fmt::format("{}/{}", owned, d->petRequire));
        break;
    // ViewFor returns these three only after finding a next level, so next is not null here.
    case View::Free:
    case View::LevelUp:
    case View::LevelUpGray: {
        Show(nameText, true);
        Show(coinText, true);
        Set(coinText, fmt::format("<sprite=0> {}", next->price));
        Show(additionPointText, true);
        Set(additionPointText, fmt::format("+{} food capacity", next->additionHungerPoint));
        const char* caption = d->IsFirstUnlock() ? "UNLOCK" : "LEVEL UP";
        if (view_ == View::Free) {
            Show(buttonUnlockFree, true);
        } else if (view_ == View::LevelUpGray) {
            Show(buttonLevelUpByCoinGray, true);
            Set(coinGrayText, fmt::format("<sprite=0> {}", next->price));
            Set(buttonLevelUpByCoinGrayText, caption);
        } else {
            Show(buttonLevelUpByCoin, true);
            Set(buttonLevelUpByCoinText, caption);
        }
        break;
    }
    case View::Waiting:
        Show(nameText, true);
        Show(timeText, true);
        Set(timeText, WaitTimeUI::FormatSeconds(d->WaitTime()));
        Show(buttonSkipWaiting, true);
        break;
    }
}

void MapObjectCellView::RefreshCellView() { SetData(data); }

// The cell is redrawn whether or not the purchase went through, so a button that was out of date
// corrects itself.
void MapObjectCellView::OnButtonLevelUpByCoinClicked() {
    if (!data) return;
    // The wallet decides, not the button a stale cell showed.
    MapObjectShop::Buy(*data, CountdownManager::GetUnlockedAnimalQty());
    if (onChanged) onChanged();
    RefreshCellView();
}

// A free level is bought the same way, at price 0.
void MapObjectCellView::OnButtonUnlockFreeClicked() { OnButtonLevelUpByCoinClicked(); }

void MapObjectCellView::OnButtonSkipWaitingClicked() {
    if (!data || !data->IsWaiting()) return;
    AdManager* ads = AdManager::Instance();
    if (!ads || !ads->IsRewardedAdReady()) return;
    engine::Ref<MapObjectCellView> self = this;
    // Remembers the build that was clicked, since the cell may show other data or be gone when the
    // ad ends.
    MapObjectData* d = data;
    ads->ShowReward(
        [self, d](bool watched) {
            if (!watched) return;
            // The build is finished even without a countdown manager. Only the redraw depends on
            // the cell still being there.
            if (CountdownManager::instance) CountdownManager::instance->ForceCompleteCountdown(d);
            else CountdownManager::FinishWithoutTimer(d);
            if (onChanged) onChanged();
            if (self) self->RefreshCellView();
        },
        "skip_waiting_build");
}
