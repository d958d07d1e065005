/*
 * Switches the other registered toggles off when one reports that it is on, and at start turns the
 * first one on if none is and the group requires one. Toggle::Set calls back into the group, so
 * the reporting toggle must already be on; otherwise the others could find none on and switch
 * themselves back.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (auto& r : toggles_) {
        Toggle* t = r.get();
        if (!t || t == toggle) continue;
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    for (auto& r : toggles_)
        if (r.get() == toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& r) { return !r || r.get() == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.get(); t && t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (auto& r : toggles_)
        if (Toggle* t = r.get(); t && t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff_;
    // With switching off allowed, Toggle::Set does not put the last toggle back on. The group's
    // own setting returns after the loop.
    allowSwitchOff_ = true;
    for (auto& r : toggles_)
        if (Toggle* t = r.get()) {
            if (sendCallback) t->SetIsOn(false);
            else t->SetIsOnWithoutNotify(false);
        }
    allowSwitchOff_ = old;
}

void ToggleGroup::EnsureValidState() {
    Toggle* first = GetFirstActiveToggle();
    if (!allowSwitchOff_ && !first && !toggles_.empty()) {
        if (Toggle* t = toggles_.front().get()) {
            t->SetIsOn(true);
            first = t;
        }
    }
    // If several are on, the earliest registered stays: with B and then C on, C goes off.
    if (first) NotifyToggleOn(first);
}

void ToggleGroup::Start() { EnsureValidState(); }

} // namespace engine
