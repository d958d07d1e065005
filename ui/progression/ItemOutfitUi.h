#pragma once
#include "progression/OutfitCollection.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
} // namespace engine
class OutfitPopup;

/// One cell of the outfit chooser: the outfit's picture, and two highlight layers on the worn one.
class ItemOutfitUi : public engine::Behaviour {
public:
    using OutfitData = Nimbrel::Scripts::Application::Data::OutfitData;

    engine::Ref<OutfitPopup> owner;
    int page = 0;
    const OutfitData* data = nullptr;
    engine::Ref<engine::GameObject> selected, bgSelected;
    engine::Ref<engine::Image> outfitImage;
    engine::Ref<engine::Button> button;

    /// Keeps `data`, clears the highlight, shows the outfit's picture.
    void SetData(const OutfitData* data);
    /// The press: highlights this cell and wears its outfit.
    void OnSelected();
    void SetHighlight(bool on);
};
