#pragma once
#include "foundation/Entity.h"

namespace engine {
class Countdown;
}
class MapObjectData;

/// Times one bought map object level. Refreshes save the whole seconds left (rounded up, so a
/// restart resumes from at most one second more); completion ends the waiting, raises
/// CountdownComplete and grants the level's hunger bonus, exactly once.
class MapObjectCountDown : public Nimbrel::Scripts::Application::Entity {
public:
    engine::Ref<engine::Countdown> mmCountdown;
    MapObjectData* data = nullptr;

    void Init(MapObjectData* d);
    void StopCountdown();
    void OnCountDownChangeValue();
    void OnCountdownComplete();
    bool completed() const { return completed_; }

protected:
    void Awake() override;

private:
    bool completed_ = false;
};
