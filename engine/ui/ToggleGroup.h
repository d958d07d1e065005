#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"

#include <vector>

namespace engine {

class Toggle;

/// Radio behaviour for its toggles: turning one on turns the others off; without allowSwitchOff
/// one always stays on (the first, when the group starts with none on).
class ToggleGroup : public UIBehaviour {
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }

    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    /// Turns the first toggle on when none is and switching off is not allowed.
    void EnsureValidState();

protected:
    void Start() override;

private:
    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

} // namespace engine
