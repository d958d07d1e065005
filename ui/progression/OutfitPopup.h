#pragma once
#include "progression/OutfitCollection.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class Toggle;
} // namespace engine
class ItemOutfitUi;

/// The outfit chooser of the main menu: the owned outfits in catalogue order, nine to a page, one
/// dot per page; a press wears the outfit (the hero rebuilds itself on outfit-changed).
class OutfitPopup : public engine::Behaviour {
public:
    using OutfitData = Nimbrel::Scripts::Application::Data::OutfitData;
    static constexpr int kPerPage = 9;
    static constexpr float kShowSeconds = 0.3f;
    static constexpr float kHiddenY = -1080.0f;

    /// Parent of the pages; one page shows at a time.
    engine::Ref<engine::RectTransform> pagesRoot;
    /// Parent of the page dots.
    engine::Ref<engine::RectTransform> pagination;
    engine::Ref<engine::GameObject> block; ///< input blocker behind the popup
    /// Builds an empty page under `parent`; a cell under a page; a dot under `parent` (scene data).
    std::function<engine::RectTransform*(engine::RectTransform* parent)> panelPrefab;
    std::function<ItemOutfitUi*(engine::RectTransform* page, int slot)> itemOutfitUiTemplate;
    std::function<engine::Toggle*(engine::RectTransform* parent)> dotPrefab;

    std::vector<engine::Ref<ItemOutfitUi>> itemOutfitUis;
    std::vector<engine::Ref<engine::RectTransform>> pages;
    std::vector<engine::Ref<engine::Toggle>> dots;

    /// Lists the owned outfits (called once when the popup is first built).
    void Build();
    void ShowPopup();
    void HidePopup();
    void ShowPage(int page);
    int currentPage() const { return page_; }
    /// Clears every other cell's highlight, wears `data`, raises outfit-changed.
    void OnItemSelected(const OutfitData* data, ItemOutfitUi* from);

protected:
    void Start() override;

private:
    bool built_ = false;
    int page_ = 0;
};
