/*
 * Lays out the owned outfits in pages once, then switches pages by the dots and wears what is
 * pressed. Build runs from Start or the first ShowPopup, and its list is not refreshed afterwards.
 * A press travels from the cell's button through ItemOutfitUi::OnSelected to OnItemSelected, which
 * settles the highlights, wears the outfit and raises the event.
 */
#include "ui/progression/OutfitPopup.h"

#include "ui/progression/ItemOutfitUi.h"

#include "foundation/Events.h"
#include "foundation/PagedView.h"
#include "progression/OutfitManager.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using Nimbrel::Application::Manager::OutfitManager;

void OutfitPopup::Start() { Build(); }

void OutfitPopup::Build() {
    if (built_) return;
    built_ = true;
    const auto* catalogue = OutfitManager::GetOutfitCollection();
    if (!catalogue || !panelPrefab || !itemOutfitUiTemplate || !pagesRoot) return;
    std::vector<const OutfitData*> owned;
    for (const OutfitData& d : catalogue->outfitDatas)
        if (d.IsUnlock()) owned.push_back(&d);
    const int n = static_cast<int>(owned.size());
    // Rounds up: 9 outfits give 17 / 9 = 1 page, 10 give 18 / 9 = 2, and none give 0.
    const int pageCount = (n + kPerPage - 1) / kPerPage;
    const std::string worn = OutfitManager::currentOutfit();
    for (int p = 0; p < pageCount; ++p) {
        if (dotPrefab && pagination)
            if (Toggle* dot = dotPrefab(pagination.get())) {
                dots.emplace_back(dot);
                Ref<OutfitPopup> self = this;
                dot->onValueChanged.AddListener([self, p](bool on) {
                    // Only the dot being switched on turns the page; the one going off also
                    // reports a change and is ignored.
                    if (on && self) self->ShowPage(p);
                });
            }
        RectTransform* page = panelPrefab(pagesRoot.get());
        pages.emplace_back(page);
        // With 12 outfits, page 1 covers indices 9 to 11, which become slots 0 to 2.
        for (int i = p * kPerPage; i < std::min(n, (p + 1) * kPerPage); ++i) {
            ItemOutfitUi* cell = itemOutfitUiTemplate(page, i - p * kPerPage);
            if (!cell) continue;
            cell->SetData(owned[static_cast<size_t>(i)]);
            cell->owner = this;
            cell->page = p;
            // Must follow SetData, which clears the highlight.
            if (owned[static_cast<size_t>(i)]->name == worn) cell->SetHighlight(true);
            if (cell->button) {
                Ref<ItemOutfitUi> c = cell;
                cell->button->onClick.AddListener([c] {
                    if (c) c->OnSelected();
                });
            }
            itemOutfitUis.emplace_back(cell);
        }
    }
    ShowPage(0);
}

void OutfitPopup::ShowPage(int page) {
    if (pages.empty()) return;
    page_ = Nimbrel::PagedView::Show(pages, dots, page);
}

void OutfitPopup::ShowPopup() {
    // The popup may be opened before its own Start has run.
    Build();
    Tweens::Kill("show");
    auto* rect = GetComponent<RectTransform>();
    // Only y is moved to the start position; the slide ends at (0, 0), so an x offset closes along
    // the way.
    if (rect) rect->SetAnchoredPosition({rect->anchoredPosition().x, kHiddenY});
    gameObject()->SetActive(true);
    if (block) block->SetActive(true);
    if (rect) DOAnchorPos(rect, Vec2(0.0f, 0.0f), kShowSeconds).SetId("show").SetUpdate(true).SetLink(gameObject());
}

void OutfitPopup::HidePopup() {
    Tweens::Kill("show");
    gameObject()->SetActive(false);
    if (block) block->SetActive(false);
}

void OutfitPopup::OnItemSelected(const OutfitData* data, ItemOutfitUi* from) {
    // The pressed cell has already lit itself, so it is skipped. This runs before the null check,
    // so the highlight moves even for a cell without an outfit.
    for (const Ref<ItemOutfitUi>& c : itemOutfitUis)
        if (c && c.get() != from) c->SetHighlight(false);
    if (!data) return;
    // Worn before the event, so listeners that rebuild the hero find the new outfit in place.
    OutfitManager::Wear(*data);
    Nimbrel::Events::OnOutfitChanged();
}
