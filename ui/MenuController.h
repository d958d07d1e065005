#pragma once
#include "foundation/Node.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Sequence.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class Component;
class GameObject;
class RectTransform;
class Text;
class Toggle;
} // namespace engine
class BoosterList;
class OutfitPopup;
class PlayerStatsPopup;
class SpecialOfferPanel;

/// The main menu of "Gameplay": which entry buttons show, the first-time tutorials, the stats and
/// outfit popups with their cameras, and the hand-over to the match when the player presses play
/// (the menu animates away, then onHideAllDone starts the fight). One per scene, reached through
/// Manager.
class MenuController : public Nimbrel::Node {
public:
    /// One tutorial step: the control to press (a copy of it when `isClone`), the hint beside it
    /// and the wait after it was pressed.
    struct Tutorials {
        bool isClone = false;
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Toggle> toggle; ///< used when `button` is empty
        float delay = 0.0f;                 ///< seconds after the step is done
        engine::Ref<engine::Component> camera; ///< of a camera-space canvas; empty: overlay
        std::string text; ///< "{press}" names the input in use (HintText)
        /// For a control that exists only once its screen is built (the pet screen is made on
        /// first use): asked when the step comes up, a Button or a Toggle; null skips the step.
        std::function<engine::Component*()> find;
    };
    /// How long a found control may stay hidden (the lab's claim shows after its show) before
    /// its step is skipped, seconds.
    static constexpr float kFindWaitSeconds = 4.0f;

    static inline engine::Ref<MenuController> Manager;
    /// Length of the hide animation, seconds of unscaled time.
    static constexpr float kHideSeconds = 0.35f;
    /// Set before reloading the scene to go straight into the fight (the pause's restart): the
    /// next menu hides itself as it starts, as if PLAY were pressed. Read once.
    static inline bool startOnLoad = false;
    /// The hybrid the merge tutorial makes; it is offered until this species is owned.
    static constexpr const char* kMergeHybrid = "tiger_x_peacock";
    /// The panels' slide back from the edges after a popup or the pet screen, and the stats
    /// popup's fade in, seconds of unscaled time.
    static constexpr float kPanelsInSeconds = 0.3f;
    static constexpr float kPopupInSeconds = 0.2f;
    /// Scene fades, seconds each way.
    static constexpr float kFadeSeconds = 1.0f;

    /// Fired once the menu is gone and the fight may start (the match manager listens).
    engine::Event<> onHideAllDone;
    engine::Ref<engine::GameObject> levelupButton;
    engine::Ref<engine::GameObject> petdexButton;
    engine::Ref<engine::GameObject> buildButton;
    engine::Ref<engine::GameObject> outfitButton;
    engine::Ref<engine::Button> buttonLevelup; ///< the stats entry's press; raised after a loss
    engine::Ref<engine::Button> playButton;    ///< its click starts HideAllUI
    engine::Ref<engine::Text> levelLabel;      ///< "Level N", N = levels passed + 1
    /// Faded out by HideAllUI; the menu's own group when unset.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    /// The booster wheel shown between the menu and every fight after the first; optional.
    engine::Ref<BoosterList> listBooster;
    /// Slid off the top and bottom edges by HideAllUI, hidden under a popup; optional.
    engine::Ref<engine::RectTransform> topPanel;
    engine::Ref<engine::RectTransform> bottomPanel;
    /// Receives "HideAll", "OpenLevelUp", "CloseLevelUp", "OpenOutfit", "CloseOutfit"; optional.
    engine::Ref<engine::Animator> animator;
    engine::Ref<PlayerStatsPopup> playerStatsPopup;
    engine::Ref<engine::GameObject> levelUpPopup; ///< the stats popup's root
    engine::Ref<OutfitPopup> outfitPopup;
    /// Exactly one is active: the menu's view, the stats popup's, the outfit popup's.
    engine::Ref<engine::GameObject> mainCam, levelUpCam, outfitCam;
    engine::Ref<engine::GameObject> noti, notiPetdex;
    /// Made on first use ("UI/Special Offer").
    engine::Ref<SpecialOfferPanel> specialOfferPanel;
    /// The pet screen's offer comes with fewer coins than this and more than kPetOfferAnimals owned.
    static constexpr int kPetOfferCoins = 250;
    static constexpr int kPetOfferAnimals = 2;

    std::vector<Tutorials> tutorials; ///< the sequence playing
    std::vector<Tutorials> tutorialsPet, tutorialsPowerup, tutorialsMerge;
    /// True while a tutorial sequence runs.
    bool isShowTutorials = false;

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
    /// The panels are sliding back in (their buttons move under the finger).
    bool isAnimating() const { return panelsIn_.IsActive(); }

    void ShowPopupLevelUp();
    void HidePopupLevelUp();
    void ShowPopupOutfit();
    void HidePopupOutfit();
    /// Fade out, reload "Gameplay", fade in.
    void Play();
    /// Fade out, load "Idle", fade in.
    void OnBuildButtonClicked();
    void OnNewAnimalUnlocked();

    void AddTutorials(engine::Button* button, float delay);
    void AddTutorialsAt(engine::Button* button, float delay, int index);
    void AddTutorialsAt(const Tutorials& tutorial, int index);
    /// Plays `sequence` on `host` (this menu when null); closing the hint stops it there. False
    /// (nothing starts) for an empty sequence or without the overlay.
    bool StartTutorials(const std::vector<Tutorials>& sequence, engine::Behaviour* host = nullptr);
    /// Ends the running sequence wherever it runs and hides the overlay.
    void StopTutorials();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static engine::Routine ShowTutorials(engine::Ref<MenuController> self);
    void SetTrigger(const char* name);
    void ShowMainPanels(bool show);
    /// The panels come back from the edges they left by, pressable at once.
    void AnimatePanelsIn();
    /// Stops their slide and puts them where they rest.
    void RestPanels();
    engine::Vec2 topRest_{}, bottomRest_{};
    engine::Sequence panelsIn_{};
    bool hiding_ = false;
    bool done_ = false;
    bool isCompleteTutorials = false;
    engine::Ref<engine::Behaviour> tutorialHost_;
    engine::Coroutine tutorialRoutine_{};
};
