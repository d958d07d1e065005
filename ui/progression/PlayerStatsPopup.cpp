/*
 * Turns saved levels into the numbers shown for the hero and the pet, and slides their two tabs.
 * The labels are refreshed by ShowStats and, between Awake and OnDestroy, by the stats and pet
 * events. Health and attack come from the match's config when there is one, otherwise from the
 * upgrade table, and both are scaled by one factor. Which tab is out follows from which panel
 * object is active.
 */
#include "ui/progression/PlayerStatsPopup.h"

#include "battle/fighters/Character.h"
#include "collection/AnimalData.h"
#include "battle/match/GameConfig.h"
#include "foundation/Events.h"
#include "foundation/Text.h"
#include "persistence/DataController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {
/// "F0": the nearest whole number.
std::string Whole(float v) { return std::to_string(static_cast<long>(std::lround(v))); }

/// Stops the opposite move of the same tab, then slides it to `x` as `id`.
void Slide(const Ref<RectTransform>& tab, float x, float seconds, const char* id, const char* stops) {
    Tweens::Kill(stops);
    // The same move is stopped too, so repeated calls leave one tween on the tab instead of
    // several.
    Tweens::Kill(id);
    if (!tab) return;
    DOAnchorPosX(tab.get(), x, seconds).SetId(id).SetUpdate(true).SetLink(tab.get());
}

void SetLabel(const Ref<Nimbrel::Text>& t, const std::string& v) {
    if (t) t->SetText(v);
}
} // namespace

void PlayerStatsPopup::Awake() {
    Nimbrel::Events::CharacterStatsChanged.Subscribe(
        Nimbrel::BusEvent<>::Callback::Bind(this, &PlayerStatsPopup::UpdatePlayerStats));
    Nimbrel::Events::PetChanged.Subscribe(Nimbrel::BusEvent<>::Callback::Bind(this, &PlayerStatsPopup::UpdatePetStats));
}

void PlayerStatsPopup::OnDestroy() {
    // Bound from the same object and methods as in Awake, so that the bus can match them; a
    // leftover would call into a destroyed popup.
    Nimbrel::Events::CharacterStatsChanged.Unsubscribe(
        Nimbrel::BusEvent<>::Callback::Bind(this, &PlayerStatsPopup::UpdatePlayerStats));
    Nimbrel::Events::PetChanged.Unsubscribe(Nimbrel::BusEvent<>::Callback::Bind(this, &PlayerStatsPopup::UpdatePetStats));
}

std::string PlayerStatsPopup::LevelPercent(int level) {
    // Level 7 gives 8 * 100 / 20 = "40%". The level is not clamped, so 20 would read "105%".
    return std::to_string(static_cast<int>(std::lround((level + 1) * 100.0 / 20.0))) + "%";
}

void PlayerStatsPopup::UpdatePlayerStats() {
    const CharacterData levels = DataController::LoadCharacterData();
    // Outside the arena scene the table is read directly, as the match would.
    float factor = 10.0f;
    UpgradeTable::Data s;
    if (GameConfig::Manager) {
        factor = GameConfig::Manager->healthPercent;
        s = GameConfig::Manager->GetData(levels);
    } else if (const auto* t = Resources::Load<UpgradeTable>(GameConfig::kHeroTablePath); t && t->Length() > 0) {
        // Levels past the end use the last row: level 25 in a table of 20 reads row 19. The length
        // check above keeps the upper bound from falling to -1.
        auto row = [t](int l) -> const UpgradeTable::Data& { return (*t)[std::clamp(l, 0, t->Length() - 1)]; };
        // Health and attack have separate levels, so they may come from different rows.
        s.Health = row(levels.health).Health;
        s.Attack = row(levels.attack).Attack;
    }
    SetLabel(playerHPText, Whole(s.Health * factor));
    // The factor taken from healthPercent scales attack as well as health.
    SetLabel(playerATKText, Whole(s.Attack * factor));
    SetLabel(playerSTRText, LevelPercent(levels.bounce));
    SetLabel(playerSPDText, LevelPercent(levels.speed));
    SetLabel(playerCHRText, LevelPercent(levels.charge));
}

void PlayerStatsPopup::UpdatePetStats() {
    const std::string pet = DataController::CurrentPet();
    if (pet.empty()) return;
    // The species catalogue answers unless a test (or a scene without it) put its own answer in.
    std::optional<float> attack;
    // When this function is set its answer is final; an empty one does not fall back to the
    // catalogue.
    if (petAttackOf) attack = petAttackOf(pet);
    else if (const AnimalData* a = AnimalData::GetAnimals(pet)) attack = a->attack;
    if (!attack) return;
    // The same factor as the hero's, so both attacks are on one scale: 2.5 at the default 10 shows
    // as "25".
    const float factor = GameConfig::Manager ? GameConfig::Manager->healthPercent : 10.0f;
    SetLabel(petATKText, Whole(*attack * factor));
}

void PlayerStatsPopup::ShowStats() {
    OnChangeTab();
    UpdatePetStats();
    UpdatePlayerStats();
}

void PlayerStatsPopup::HideAll() {
    ShowPlayer(false);
    ShowPet(false);
}

void PlayerStatsPopup::OnChangeTab() {
    // The hero's page is tested first and wins if both are active; with neither active, no tab
    // moves.
    if (playerStatsPanel && playerStatsPanel->activeSelf()) {
        ShowPlayer(true);
        ShowPet(false);
    } else if (petStatsPanel && petStatsPanel->activeSelf()) {
        ShowPet(true);
        ShowPlayer(false);
    }
}

void PlayerStatsPopup::ShowPlayer(bool show) {
    // Each tab has its own pair of ids, so one can slide in while the other slides out without
    // stopping it.
    if (show) Slide(playerStatsNode, kPlayerShownX, kShowSeconds, "show_player_stats", "hide_player_stats");
    else Slide(playerStatsNode, kPlayerHiddenX, kHideSeconds, "hide_player_stats", "show_player_stats");
}

void PlayerStatsPopup::ShowPet(bool show) {
    if (show) Slide(petStatsNode, kPetShownX, kShowSeconds, "show_pet_stats", "hide_pet_stats");
    else Slide(petStatsNode, kPetHiddenX, kHideSeconds, "hide_pet_stats", "show_pet_stats");
}
