#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine
namespace Nimbrel {
class Text;
}
struct CharacterData;

/// The values tab of the stats popup: the hero's five stats as shown numbers, and the pet's attack
/// on the second tab. The two tabs slide in and out horizontally.
class PlayerStatsPopup : public engine::Behaviour {
public:
    engine::Ref<Nimbrel::Text> playerHPText, playerATKText, playerSTRText, playerSPDText, playerCHRText;
    engine::Ref<Nimbrel::Text> petATKText;
    engine::Ref<engine::RectTransform> playerStatsNode, petStatsNode;
    /// Which page the tab toggles made active decides which tab shows.
    engine::Ref<engine::GameObject> playerStatsPanel, petStatsPanel;

    /// Replaces the species catalogue's answer for the companion's attack (internal units); none
    /// leaves the label as it is. Unset: "Animals Data/<name>".
    static inline std::function<std::optional<float>(const std::string&)> petAttackOf;

    void ShowStats();
    void HideAll();
    void OnChangeTab();
    void UpdatePlayerStats();
    void UpdatePetStats();

    /// Shown value of a stat level on the 20-row scale: level 0 "5%", level 19 "100%".
    static std::string LevelPercent(int level);

    static constexpr float kPlayerShownX = -49, kPlayerHiddenX = -300;
    static constexpr float kPetShownX = 49, kPetHiddenX = 300;
    static constexpr float kShowSeconds = 0.35f, kHideSeconds = 0.25f;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowPlayer(bool show);
    void ShowPet(bool show);
};
