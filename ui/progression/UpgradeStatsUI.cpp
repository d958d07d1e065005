/*
 * Sells stat levels for coins or, when the wallet is short, for a rewarded video. Start binds each
 * button to the press handler, which prices the next table row and tries to spend; both ways of
 * paying end in LevelUp, which saves the new level and redraws the buttons. Levels are reloaded
 * from DataController for each press rather than cached here, so the saved record is what decides
 * the price.
 */
#include "ui/progression/UpgradeStatsUI.h"

#include "ui/progression/StatsButton.h"

#include "battle/fighters/Character.h"
#include "battle/match/GameConfig.h"
#include "foundation/SoundManager.h"
#include "foundation/SoundTable.h"
#include "persistence/DataController.h"
#include "progression/CoinHolder.h"
#include "services/AdManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>

using namespace engine;
using Ostra::Common::SoundManager;

namespace {
/// Through the counter when the scene has one, else straight from the saved balance.
bool Spend(int price) {
    if (CoinHolder::Instance) return CoinHolder::Instance->TryRemove(price);
    if (CoinHolder::Coin() < price) return false;
    CoinHolder::SetCoin(CoinHolder::Coin() - price);
    return true;
}
} // namespace

void UpgradeStatsUI::Init() {
    // Emptying the list first keeps a repeated call from listing a button twice.
    buttons.clear();
    for (StatsButton* b : gameObject()->GetComponentsInChildren<StatsButton>(true)) buttons.emplace_back(b);
}

void UpgradeStatsUI::Start() {
    if (!upgradeTable) upgradeTable = Resources::Load<UpgradeTable>(GameConfig::kHeroTablePath);
    // Without a table Rows() is 0, so every price lookup fails and each button goes to SetMax.
    if (!upgradeTable) Log::Error("UpgradeStatsUI: no hero table at {}; the upgrades stay at MAX", GameConfig::kHeroTablePath);
    if (buttons.empty()) Init();
    const CharacterData data = DataController::LoadCharacterData();
    for (const Ref<StatsButton>& b : buttons) {
        if (!b) continue;
        b->Init([this](StatsType t, StatsButton* sb) { Upgrade(t, sb); });
        UpdatePrice(b.get(), data);
    }
}

int UpgradeStatsUI::Rows() const { return upgradeTable ? upgradeTable->Length() : 0; }

int& UpgradeStatsUI::LevelOf(StatsType type, CharacterData& data) {
    switch (type) {
    case StatsType::Health: return data.health;
    case StatsType::Attack: return data.attack;
    // Strength is stored in the record's `bounce` field, though its price comes from
    // PriceStrength.
    case StatsType::Strength: return data.bounce;
    case StatsType::Speed: return data.speed;
    case StatsType::Charge: break;
    }
    return data.charge;
}

int UpgradeStatsUI::GetCurrentLevel(StatsType type, const CharacterData& data) {
    // LevelOf needs a mutable record; working on a copy lets reads and writes share one
    // stat-to-field mapping.
    CharacterData copy = data;
    return LevelOf(type, copy);
}

bool UpgradeStatsUI::GetNextPrice(int level, StatsType type, int& price) const {
    price = 0;
    // With 10 rows, levels 0 to 9 have a price and level 10 returns false.
    if (level < 0 || level >= Rows()) return false;
    const UpgradeTable::Data& row = (*upgradeTable)[level];
    switch (type) {
    case StatsType::Health: price = row.PriceHealth; break;
    case StatsType::Attack: price = row.PriceAttack; break;
    case StatsType::Strength: price = row.PriceStrength; break;
    case StatsType::Speed: price = row.PriceSpeed; break;
    case StatsType::Charge: price = row.PriceCharge; break;
    }
    return true;
}

CharacterData UpgradeStatsUI::Upgrade(StatsType type, int amount) {
    CharacterData data = DataController::LoadCharacterData();
    // A reference into `data`, so the clamped value lands in the record saved below. With 10 rows,
    // level 9 plus 1 stays at 9. The inner max keeps the upper bound at 0 when there are no rows,
    // as std::clamp requires it not to fall below the lower one.
    int& level = LevelOf(type, data);
    // A reward that lands after the last row was bought another way still stops at the last row.
    level = std::clamp(level + amount, 0, std::max(Rows() - 1, 0));
    DataController::SaveCharacterData(data);
    return data;
}

void UpgradeStatsUI::UpdatePrice(StatsButton* button, const CharacterData& data) {
    if (!button) return;
    const int level = GetCurrentLevel(button->type, data);
    int price = 0;
    // A row's price is the cost of reaching it, so the lookup uses the level after the current
    // one. With 10 rows, level 8 shows row 9's price and level 9 shows MAX.
    if (GetNextPrice(level + 1, button->type, price)) button->UpdatePrice(price, level);
    else button->SetMax(level);
}


void UpgradeStatsUI::UpdatePriceAll() {
    const CharacterData data = DataController::LoadCharacterData();
    for (const Ref<StatsButton>& b : buttons) UpdatePrice(b.get(), data);
}

void UpgradeStatsUI::Upgrade(StatsType type, StatsButton* button) {
    const int level = GetCurrentLevel(type, DataController::LoadCharacterData());
    int price = 0;
    // At the last row the press ends here, before any coins are taken.
    if (!GetNextPrice(level + 1, type, price)) return;
    // Decided from the wallet at the press, not from the label shown.
    if (Spend(price)) {
        LevelUp(type, button);
        return;
    }
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    // The callback may run after this panel or the button is gone, so it holds Refs and tests
    // `self` before use. A null button is fine: UpdatePrice skips it.
    Ref<UpgradeStatsUI> self = this;
    Ref<StatsButton> target = button;
    ads->ShowReward(
        [self, target, type, level](bool ok) {
            if (!ok || !self) return;
            // The level moved meanwhile (another press, a second video): the reward buys nothing twice.
            if (GetCurrentLevel(type, DataController::LoadCharacterData()) != level) return;
            self->LevelUp(type, target.get());
        },
        kPlacement);
}

void UpgradeStatsUI::LevelUp(StatsType type, StatsButton* button) {
    SoundManager* sound = SoundManager::Instance();
    if (auto* table = sound ? sound->SoundTable() : nullptr) sound->PlayOneShot(table->levelUp);
    // Saved before the redraw, because UpdatePriceAll reads the record back from DataController.
    const CharacterData data = Upgrade(type, 1);
    if (!character && GameConfig::Manager)
        if (Character* hero = GameConfig::Manager->player()) character = hero->GetAnimator();
    if (character) character->SetTrigger("PowerUp");
    if (powerUpEffect) powerUpEffect->Play(true);
    UpdatePrice(button, data);
    // Spending coins can leave other stats unaffordable too, so every button is redrawn, not just
    // the pressed one.
    UpdatePriceAll();
}
