#pragma once
#include "foundation/Node.h"

#include "engine/input/Input.h"

#include <array>

namespace engine {
class Button;
class GameObject;
class Joystick;
class RectTransform;
class Text;
} // namespace engine
class UIAnimation;

/// A popup with three gifts for a rewarded video: coins, food, or a smaller share of both. The
/// menu opens it after the same level was lost twice and on the pet screen when coins run low, the
/// island when its food runs low; each at most once a run. Up and down (keys, pad) choose an offer,
/// Enter or A watches it, Escape or B closes; a tap watches the offer tapped.
class SpecialOfferPanel : public Nimbrel::Node {
public:
    static constexpr const char* kPrefabPath = "UI/Special Offer";
    enum Offer { Coin = 0, Food = 1, CoinAndFood = 2, kOfferCount = 3 };
    struct Reward {
        const char* placement;
        int coins;
        int food;
        bool closes; ///< the panel goes once it paid (the shared offer stays to be watched again)
    };
    static const Reward& RewardOf(Offer offer);
    /// Shown when an offer is pressed with no video ready.
    static constexpr const char* kNoVideoText = "No video is ready yet. Try again in a moment!";
    /// Seconds the no-video line stays.
    static constexpr float kNoVideoSeconds = 2.5f;

    /// The card that scales in (the panel's first child when unset).
    engine::Ref<UIAnimation> uiAnimation;
    std::array<engine::Ref<engine::Button>, kOfferCount> offerButtons;
    engine::Ref<engine::Button> closeButton;
    /// Marks the offer the keys or the pad chose; hidden while a finger or mouse is in use.
    engine::Ref<engine::RectTransform> selection;
    /// Names the controls of the input in use.
    engine::Ref<engine::Text> hintText;
    engine::Ref<engine::Text> statusText;
    /// Keys stop steering this stick while the panel is up (the island keeper's); optional.
    engine::Ref<engine::Joystick> joystick;

    /// Opens `panel`, first making it from kPrefabPath when it is empty; null (logged) when there
    /// is no such prefab. `keysOff`, when given, becomes `joystick`.
    static SpecialOfferPanel* ShowIn(engine::Ref<SpecialOfferPanel>& panel, engine::Joystick* keysOff = nullptr);
    /// Pays `offer`'s reward into the saved wallets (and their counters when they exist).
    static void Grant(Offer offer);
    /// The hint for the input in use; a pointer is a finger (`touch`) or the mouse.
    static const char* HintFor(engine::Input::Device device, bool touch = true);

    void Show();
    void Hide();
    bool isShown() const;
    void OnCoinOfferClicked() { Watch(Coin); }
    void OnFoodOfferClicked() { Watch(Food); }
    void OnCoinAndFoodOfferClicked() { Watch(CoinAndFood); }
    /// With a video ready, plays `offer`'s; its reward is paid even if the panel is gone meanwhile.
    void Watch(Offer offer);
    int selected() const { return selected_; }
    void Select(int index);
    /// True from a video's request until it reports back.
    bool isWatching() const { return watching_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void ShowHint(engine::Input::Device device);
    int selected_ = 0;
    bool watching_ = false;
    bool hintShown_ = false;
    engine::Input::Device hintDevice_ = engine::Input::Device::Pointer;
    bool hintTouch_ = true;
    float statusLeft_ = 0.0f; ///< unscaled seconds
    float lastStickY_ = 0.0f;
};
