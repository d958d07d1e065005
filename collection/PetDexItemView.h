#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
} // namespace engine
class PetDexCellView;
struct PetDexItemViewData;

/// One entry of a pet book row: the picture on an owned or locked plate, and the selected ring.
class PetDexItemView : public engine::Behaviour {
public:
    engine::Ref<PetDexCellView> cellView;
    engine::Ref<engine::GameObject> locked;
    engine::Ref<engine::GameObject> unlocked;
    engine::Ref<engine::Image> petImage;
    engine::Ref<engine::GameObject> selected;
    engine::Ref<engine::Button> button;
    /// Position in its row.
    int index = 0;
    const PetDexItemViewData* data = nullptr;

    void SetData(const PetDexItemViewData& d);
    void OnItemClicked();

protected:
    void Start() override;

private:
    bool wired_ = false;
};
