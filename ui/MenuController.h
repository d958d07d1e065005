#pragma once
#include "foundation/Node.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
} // namespace engine
class BoosterList;

/// The main menu of "Gameplay": which entry buttons show, and the hand-over to the match when the
/// player presses play (the menu animates away, then onHideAllDone starts the fight). One per
/// scene, reached through Manager.
class MenuController : public Nimbrel::Node {
public:
    static inline engine::Ref<MenuController> Manager;
    /// Length of the hide animation, seconds of unscaled time.
    static constexpr float kHideSeconds = 0.35f;
    /// Set before reloading the scene to go straight into the fight (the pause's restart): the
    /// next menu hides itself as it starts, as if PLAY were pressed. Read once.
    static inline bool startOnLoad = false;

    /// Fired once the menu is gone and the fight may start (the match manager listens).
    engine::Event<> onHideAllDone;
    engine::Ref<engine::GameObject> levelupButton;
    engine::Ref<engine::GameObject> petdexButton;
    engine::Ref<engine::GameObject> buildButton;
    engine::Ref<engine::GameObject> outfitButton;
    engine::Ref<engine::Button> playButton; ///< its click starts HideAllUI
    engine::Ref<engine::Text> levelLabel;   ///< "Level N", N = levels passed + 1
    /// Faded out by HideAllUI; the menu's own group when unset.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    /// The booster wheel shown between the menu and every fight after the first; optional.
    engine::Ref<BoosterList> listBooster;
    /// Slid off the top and bottom edges by HideAllUI; optional.
    engine::Ref<engine::RectTransform> topPanel;
    engine::Ref<engine::RectTransform> bottomPanel;

    /// Recomputes which of the four entry buttons show.
    void ShowButton();
    /// Unlocked animals over all animal tables.
    int GetTotalPetUnlockedQty() const;
    /// Opens the pet screen ("UI/Pet Book", made on first use) with the menu's panels hidden.
    void ShowPet();
    /// The pet screen closed: the panels come back and the entry buttons are decided again.
    void HidePet();
    /// Starts the hide animation; DisableUI follows when it ends. Later calls are ignored.
    void HideAllUI();
    /// Second step of the hand-over: with a level passed the booster wheel comes first; then
    /// onHideAllDone fires once and the menu's object goes.
    void DisableUI();
    bool isHiding() const { return hiding_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool hiding_ = false;
    bool done_ = false;
};
