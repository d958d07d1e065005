#pragma once
#include "foundation/Entity.h"

class MapObject;
class MapObjectData;
class WaitTimeUI;

/// One map object on the island: the model of its bought level, see-through while it builds, and
/// the floating timer over it.
class MapObjectHolder : public Nimbrel::Scripts::Application::Entity {
public:
    /// Timer height over the model, metres.
    static constexpr float kTimerHeight = 1.5f;

    MapObjectData* data = nullptr;
    engine::Ref<MapObject> mapObject;
    engine::Ref<WaitTimeUI> waitTimeUI;

    void Init(MapObjectData* d);
    /// Replaces the model by the current level's and shows the timer while it builds.
    void UpdateMapObject();
    void UpdateMaterial();

protected:
    void OnDestroy() override;

private:
    void OnCountdownChangeValue(MapObjectData* d);
    void OnCountdownComplete(MapObjectData* d);
    void SpawnModel();
    void PlaceTimer();
    bool listening_ = false;
};
