#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"

namespace Ostra::Common {

/// A settings toggle for one choice (a mute, or the aim assist, whose "muted" is off). It shows the stored choice when it starts and writes the
/// manager's setting on every change.
class EasySetting : public engine::Behaviour {
public:
    enum class Type { Sfx = 0, Music = 1, Vibrate = 2, AimAssist = 3 };

    Type type = Type::Sfx;
    engine::Ref<engine::Toggle> toggle; ///< found on the same object when it starts, if unset
    /// false: "on" means not muted; true: "on" means muted.
    bool reverse = false;
    engine::Event<> on;  ///< run whenever the toggle is on
    engine::Event<> off; ///< run whenever the toggle is off

    /// The toggle's change handler.
    void OnChangeValue(bool change);

    static const char* TypeName(Type type);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool IsMuted() const;
    void RunOnOff();
};

} // namespace Ostra::Common
