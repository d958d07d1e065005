/*
 * Plays a short rumble by trying outputs in turn: the SDL haptic device first, then an open game
 * controller. The haptic device is probed once and the result cached, failure included, until
 * OnDestroy resets the state. A successful play returns early, so the debug line is reached only
 * when nothing rumbled.
 */
#include "foundation/VibrateManager.h"

#include "engine/platform/Prefs.h"

#include <SDL.h>

namespace Ostra::Common {

namespace {

struct Pulse {
    float strength; ///< [0, 1]
    uint32_t ms;
    const char* name;
};

Pulse PulseOf(HapticTypes t) {
    switch (t) {
    case HapticTypes::LightImpact: return {0.3f, 20, "light"};
    case HapticTypes::MediumImpact: return {0.6f, 35, "medium"};
    case HapticTypes::HeavyImpact: return {1.0f, 60, "heavy"};
    }
    return {0.0f, 0, "none"};
}

SDL_GameController* OpenController() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
                return pad; // only controllers the input module has opened
    return nullptr;
}

} // namespace

// A key that was never written reads as 0, so vibration starts unmuted.
bool VibrateManager::IsMute() const { return engine::Prefs::GetInt(kVibrateKey, 0) == 1; }

void VibrateManager::SetIsMute(bool mute) {
    isMute = mute;
    engine::Prefs::SetInt(kVibrateKey, mute ? 1 : 0);
}

SDL_Haptic* VibrateManager::Device() {
    if (probed_) return haptic_;
    probed_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        engine::Log::Debug("haptics unavailable: {}", SDL_GetError());
        return nullptr;
    }
    subsystem_ = true;
    if (SDL_NumHaptics() <= 0) return nullptr;
    haptic_ = SDL_HapticOpen(0);
    // A device without rumble support is closed and treated as absent, which leaves pulses to the
    // controller.
    if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
        engine::Log::Warning("haptic device \"{}\" has no rumble: {}", SDL_HapticName(0), SDL_GetError());
        SDL_HapticClose(haptic_);
        haptic_ = nullptr;
    }
    return haptic_;
}

void VibrateManager::Haptic(HapticTypes types) {
    if (IsMute()) return;
    // Counted before any output is tried, so a pulse that finds no device still counts.
    ++pulses_;
    const Pulse p = PulseOf(types);
    // The controller is tried only when there is no haptic device; a device whose play fails goes
    // straight to the debug line.
    if (SDL_Haptic* h = Device()) {
        if (SDL_HapticRumblePlay(h, p.strength, p.ms) == 0) return;
    } else if (SDL_GameController* pad = OpenController()) {
        // Scales [0, 1] to the 16-bit motor range: 0.6 * 65535 gives 39321, sent to both motors.
        const auto level = static_cast<uint16_t>(p.strength * 0xFFFF);
        if (SDL_GameControllerRumble(pad, level, level, p.ms) == 0) return;
    }
    // Formatting allocates; hits pulse every few frames, so skip it unless debug lines are kept.
    if (engine::Log::GetLevel() <= engine::LogLevel::Debug) engine::Log::Debug("haptic {} pulse ({} ms)", p.name, p.ms);
}

void VibrateManager::OnDestroy() {
    if (haptic_) SDL_HapticClose(haptic_);
    haptic_ = nullptr;
    // Quit only after a successful init of our own, since SDL counts the two against each other.
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    subsystem_ = false;
    probed_ = false;
}

} // namespace Ostra::Common
