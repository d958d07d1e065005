#pragma once
#include <functional>
#include <memory>
#include <string>

namespace Nimbrel::Services {

enum class AdFormat { Interstitial, Rewarded, AppOpen };

/// The failure a local provider reports for a show asked while another advertisement is up.
inline constexpr const char* kAnotherAdShowing = "another advertisement is showing";

/// Puts a full-screen advertisement in front of the player and reports how it ended.
/// The local providers use it; the game's overlay presenter draws a card with a countdown and a
/// close button, the headless one closes on its own.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    /// `onClosed(watchedToEnd)` runs on the main thread exactly once.
    virtual void Present(AdFormat format, const std::string& unit, float seconds,
                         std::function<void(bool watchedToEnd)> onClosed) = 0;
    virtual bool isPresenting() const = 0;

    static AdPresenter& Current();
    /// Replaces the presenter (not owned: it must outlive its use); null restores the automatic one.
    static void Set(AdPresenter* presenter);
};

/// Closes every advertisement by itself after the service clock's delay; watched to the end unless
/// the close-early rate says otherwise (decided with the run's seeded random).
class AutoAdPresenter : public AdPresenter {
public:
    void Present(AdFormat format, const std::string& unit, float seconds,
                 std::function<void(bool watchedToEnd)> onClosed) override;
    bool isPresenting() const override { return presenting_ > 0; }
    float closeEarlyRate = 0.0f;

private:
    int presenting_ = 0;
};

} // namespace Nimbrel::Services
