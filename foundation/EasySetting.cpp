/*
 * Ties one toggle to one stored setting. Start attaches the change listener, shows the stored
 * value and fires the matching on or off event; later changes arrive in OnChangeValue, which
 * writes the setting and fires the same events. Both directions work in terms of "muted", and
 * reverse decides how that maps to the toggle's state.
 */
#include "foundation/EasySetting.h"

#include "foundation/SoundManager.h"
#include "foundation/VibrateManager.h"
#include "foundation/AimAssist.h"

namespace Ostra::Common {

const char* EasySetting::TypeName(Type t) {
    switch (t) {
    case Type::Sfx: return "Sfx";
    case Type::Music: return "Music";
    case Type::Vibrate: return "Vibrate";
    case Type::AimAssist: return "AimAssist";
    }
    return "?";
}

bool EasySetting::IsMuted() const {
    switch (type) {
    case Type::Vibrate: return VibrateManager::Instance()->IsMute();
    case Type::Music: return SoundManager::Instance()->IsMuteMusic();
    case Type::Sfx: return SoundManager::Instance()->IsMuteSound();
    // Aim assist stores "on" where the others store "mute", so it is inverted here and again when
    // written.
    case Type::AimAssist: return !AimAssist::IsOn();
    }
    return false;
}

void EasySetting::Start() {
    if (!toggle) toggle = GetComponent<engine::Toggle>();
    if (!toggle) {
        engine::Log::Warning("EasySetting on \"{}\" has no toggle", gameObject()->name());
        return;
    }
    toggle->onValueChanged.AddListener(engine::Delegate<void(bool)>::Bind(this, &EasySetting::OnChangeValue));
    const bool muted = IsMuted();
    // The listener is already attached, so a notifying setter would write the value just read back
    // to its manager.
    toggle->SetIsOnWithoutNotify(reverse ? muted : !muted);
    RunOnOff();
}

void EasySetting::OnDestroy() {
    if (toggle)
        toggle->onValueChanged.RemoveListener(engine::Delegate<void(bool)>::Bind(this, &EasySetting::OnChangeValue));
}

void EasySetting::OnChangeValue(bool change) {
    // Undoes the mapping used in Start: with reverse false, switching the toggle on gives muted =
    // false.
    const bool muted = reverse ? change : !change;
    switch (type) {
    case Type::Vibrate: VibrateManager::Instance()->SetIsMute(muted); break;
    case Type::Music: SoundManager::Instance()->SetIsMuteMusic(muted); break;
    case Type::Sfx: SoundManager::Instance()->SetIsMuteSound(muted); break;
    case Type::AimAssist: AimAssist::SetIsOn(!muted); break;
    }
    RunOnOff();
    engine::Log::Info("toggle {}: {}", TypeName(type), toggle && toggle->isOn() ? "True" : "False");
}

void EasySetting::RunOnOff() {
    if (toggle && toggle->isOn()) on.Invoke();
    else off.Invoke();
}

} // namespace Ostra::Common
