#pragma once
#include "foundation/Singleton.h"

struct _SDL_Haptic;

namespace Ostra::Common {

/// Pulse strengths the game uses.
enum class HapticTypes { LightImpact, MediumImpact, HeavyImpact };

/// Short haptic pulses through SDL: the first haptic device, else the first open game controller's
/// rumble. Without either the pulse is only logged at debug level. "vibrate" = 1 mutes it.
class VibrateManager : public Singleton<VibrateManager> {
public:
    static constexpr const char* kVibrateKey = "vibrate";

    bool isMute = false; ///< last value written through SetIsMute

    /// Read from the prefs each time.
    bool IsMute() const;
    void SetIsMute(bool mute);

    /// One pulse of `types`, unless muted.
    void Haptic(HapticTypes types);
    /// No effect.
    void Haptic() {}

    /// Pulses played since the manager woke (muted calls are not counted).
    int pulses() const { return pulses_; }

protected:
    void OnDestroy() override;

private:
    /// Opens the haptic device on first use; null when there is none.
    _SDL_Haptic* Device();

    _SDL_Haptic* haptic_ = nullptr;
    bool probed_ = false;
    bool subsystem_ = false;
    int pulses_ = 0;
};

} // namespace Ostra::Common
