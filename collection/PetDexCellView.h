#pragma once
#include "engine/kit/RecyclingCellView.h"

#include "engine/core/Ref.h"

#include <array>

namespace engine {
class GameObject;
class Image;
class LayoutElement;
class Text;
} // namespace engine
class PetDexItemView;
class PetdexManager;
struct PetDexCellData;

/// A pet book row: three entries and, when expanded, the selected entry's detail (a hybrid's two
/// parents, or the level a plain species is rescued from).
class PetDexCellView : public engine::RecyclingCellView {
public:
    engine::Ref<engine::LayoutElement> layoutElement;
    engine::Ref<engine::GameObject> expandRoot;
    engine::Ref<engine::GameObject> merge;
    engine::Ref<engine::Image> petImage1;
    engine::Ref<engine::Image> petImage2;
    /// Filled with the level ("{0}").
    engine::Ref<engine::Text> infoText;
    std::string infoTemplate = "Rescue it at Lv {0}";
    std::array<engine::Ref<PetDexItemView>, 3> itemViews;
    engine::Ref<PetdexManager> owner;
    PetDexCellData* data = nullptr;

    void SetData(PetDexCellData* row, int index, PetdexManager* manager);
    void OnItemClicked(PetDexItemView* item);
    void RefreshCellView() override;
    /// Shows the detail of the selected entry of an expanded row (hides it otherwise).
    void ShowDetail();
};
