#pragma once
#include "engine/core/Ref.h"
#include "foundation/Node.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class ScrollSnap;
} // namespace engine
namespace Nimbrel::Scripts::Application {
enum class BoosterType;
}
namespace Nimbrel::Scripts::Application::Data {
struct BoosterCollection;
struct BoosterData;
} // namespace Nimbrel::Scripts::Application::Data
class BoosterItemUI;

/// The booster wheel between the menu and every fight but the first: a strip of cards drifting
/// past; Spin whirls it and it slows to rest on one card (Stop brakes it harder), which is then
/// taken by video or coins and applied to the match; Lose declines. However it ends, the wheel
/// closes, the fight starts (onHide) and FightStarted is raised.
class BoosterList : public Nimbrel::Node {
public:
    using BoosterData = Nimbrel::Scripts::Application::Data::BoosterData;
    using BoosterCollection = Nimbrel::Scripts::Application::Data::BoosterCollection;

    static inline engine::Ref<BoosterList> instance;
    /// Reference pixels per second: the idle drift and the spin; the spin keeps this fraction of
    /// its speed per second, the brake less.
    static constexpr float kDriftSpeed = 500.0f;
    static constexpr float kSpinSpeed = 4000.0f;
    static constexpr float kSpinDeceleration = 0.3f;
    static constexpr float kStopDeceleration = 0.15f;
    /// Seconds (unscaled) between coming to rest and paying.
    static constexpr float kPayDelay = 1.0f;
    /// Seconds the coin burst of SuperCoin gets before the fight starts.
    static constexpr float kCoinBurstSeconds = 1.5f;
    static constexpr int kSuperCoin = 3000;

    engine::Ref<engine::ScrollSnap> scroll;
    const BoosterCollection* boosterCollection = nullptr;
    /// An inactive card carrying a BoosterItemUI.
    engine::Ref<engine::GameObject> boosterItemTemplate;
    std::vector<engine::Ref<BoosterItemUI>> boosterItemUIs;
    engine::Ref<engine::Button> buttonSpin;
    engine::Ref<engine::Button> buttonStop;
    engine::Ref<engine::Button> buttonLose;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    const BoosterData* selectedBooster = nullptr;
    bool isSelected = false;
    std::function<void()> onHide;
    /// The booster this offer granted (None until one is).
    Nimbrel::Scripts::Application::BoosterType granted{};

    /// Shows the wheel; onHide starts the fight when it closes. An empty catalogue closes at once.
    void Init(std::function<void()> hide);
    void Show();
    /// Starts the fight (once), hides the wheel and raises FightStarted.
    void Hide();
    void OnButtonSpinClicked();
    void OnButtonStopClicked();
    void OnButtonLoseClicked();
    /// Whirls the strip to the left.
    void Spin();
    void OnCentered(int centered, int selected);
    /// Pays the selected card: video, coins (none when short) or free.
    void BuyBooster();
    /// Applies the booster to the coming match through the match's setters.
    void UnlockBooster(const BoosterData& data);
    bool isHidden() const { return hidden_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Build();
    bool built_ = false;
    bool hidden_ = false;
};
