#pragma once
#include "engine/core/Ref.h"
#include "foundation/Node.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class RectTransform;
} // namespace engine
namespace Nimbrel::Scripts::Application::Data {
struct CharacterWeaponCollection;
}
class TreasureItem;

/// The weapon chest's offer: the game pauses and three distinct weapons are offered, two for
/// coins and the most expensive for a rewarded video. The weapons are drawn once per scene. The
/// component stays active (it answers the chest); `panel` is what shows and hides.
class TreasurePopup : public Nimbrel::Node {
public:
    static inline engine::Ref<TreasurePopup> instance;
    static constexpr int kOffered = 3;
    /// The sliding card: from y = kStartY to kRestY over kSlideSeconds of unscaled time.
    static constexpr float kStartY = -1000.0f;
    static constexpr float kRestY = -150.0f;
    static constexpr float kSlideSeconds = 0.3f;

    /// Coin cells first, the video cell last.
    std::vector<engine::Ref<TreasureItem>> treasureItems;
    Nimbrel::Scripts::Application::Data::CharacterWeaponCollection* weaponCollection = nullptr;
    /// Distinct catalogue indices, draw order.
    std::vector<int> randomNumbers;
    /// The dimmed layer holding the card; inactive while closed.
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::RectTransform> popup;
    /// Always there, so a failed video never leaves the game paused.
    engine::Ref<engine::Button> closeButton;

    /// Draws min(3, catalogue) distinct weapons (logged when fewer than three exist).
    void Draw();
    /// Pauses the game and slides the card in; false (and no pause) without weapons or cells.
    bool Show();
    /// Closes the offer, lifts the pause and removes the level's chest.
    void Hide();
    bool isShown() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool wired_ = false;
};
