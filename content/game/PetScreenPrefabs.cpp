/*
 * Builds the pet screen and the rescue offer and registers both. BuildPetScreen makes the canvas,
 * the panel, three tab buttons and three bare pages; then one builder per tab fills its page and
 * stores its component in PetScreen. Whatever repeats (pet entry, page, dot, lab cell, book row)
 * is built once as an inactive sample and handed to the component that uses it. Index 0, 1 and 2
 * stand for pets, lab and book in tabs, tabFaces, pages and topCards alike, so their order must
 * stay the same.
 */
#include "content/game/PetScreenPrefabs.h"

#include "content/game/CollectionPrefabs.h"

#include "collection/AnimalSelectUI.h"
#include "collection/AnimalsList.h"
#include "collection/AnimalsPage.h"
#include "collection/AnimalsTable.h"
#include "collection/DotPage.h"
#include "collection/ItemMergeUI.h"
#include "collection/MergeListUI.h"
#include "collection/MergeRecipe.h"
#include "collection/Page.h"
#include "collection/PetDexCellView.h"
#include "collection/PetDexItemView.h"
#include "collection/PetScreen.h"
#include "collection/PetdexManager.h"
#include "collection/RescuePetPanel.h"
#include "collection/SwipeControl.h"
#include "foundation/UIAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/kit/RecyclingListView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSprites.h"

using namespace engine;
using B = engine::UiBuilder;

namespace content {

namespace {
constexpr int kScreenOrder = 30;
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.22f, 0.24f, 0.36f, 1};
constexpr Color kPlate{0.93f, 0.9f, 0.98f, 1};
constexpr Color kLockedPlate{0.78f, 0.78f, 0.84f, 1};
constexpr Color kRed{0.95f, 0.3f, 0.3f, 1};
/// The panel under the tabs: 1040 wide, 1230 tall, 20 above the bottom edge.
constexpr Vec2 kPanel{1040, 1230};
// This puts the panel's top at 20 + 1230 = 1250. The cards above it start at 1300 and 1320, so a
// taller panel would need them moved up too.
constexpr float kPanelBottom = 20;

// An image slot that starts with a plain white sprite. It keeps the proportions of whatever sprite
// it gets and lets presses through to the plate behind it.
Image* Picture(RectTransform* parent, Vec2 size, Vec2 pos = {0, 0}) {
    Image* img = B::AddImage(parent, "Picture", UiSprites::White(), kWhite, size, pos);
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(false);
    return img;
}

// A small label plate, placed from the parent's middle. It returns the GameObject so that the
// owner can show or hide plate and text together.
GameObject* Badge(RectTransform* parent, const char* text, Color color, Vec2 pos, Vec2 size = {120, 56}) {
    Image* b = B::AddRounded(parent, "Badge", color, size, 26, pos, {0.5f, 0.5f});
    b->SetRaycastTarget(false);
    B::AddLabel(b->rectTransform(), "Text", text, 30, kWhite, TextAnchor::MiddleCenter, 3)->SetRaycastTarget(false);
    return b->gameObject();
}

// ---- the pet list ----

/// One entry: a 260 plate, the picture, the chosen ring and the NEW badge.
GameObject* BuildPetEntry(RectTransform* parent) {
    Image* plate = B::AddRounded(parent, "Animal", kPlate, {260, 260}, 40);
    auto* entry = plate->gameObject()->AddComponent<AnimalSelectUI>();
    auto* button = plate->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(plate);
    // Starts with alpha 0, the same look as colorUnChoose, so a fresh entry appears unchosen.
    Image* ring = B::AddImage(plate->rectTransform(), "Chosen", UiSprites::Get("ring"), {1, 1, 1, 0}, {250, 250});
    ring->SetRaycastTarget(false);
    entry->selectImage = ring;
    // Both states use the same ring sprite; only the two colours below tell chosen from unchosen.
    entry->choose = entry->unChoose = ring->sprite();
    entry->colorChoose = Color(0.35f, 0.8f, 0.25f, 1);
    entry->colorUnChoose = Color(1, 1, 1, 0);
    entry->image = Picture(plate->rectTransform(), {220, 220});
    entry->button = button;
    // Reaches from 20 to 140 right of the middle while the plate ends at 130, so the badge
    // overhangs the edge by 10.
    entry->newLabel = Badge(plate->rectTransform(), "NEW", kRed, {80, 100});
    plate->gameObject()->SetActive(false);
    return plate->gameObject();
}

// Builds the swiped pet list. AnimalsList sits on the tab, while SwipeControl goes on the canvas
// root passed in as the last argument and works on the strip inside the frame.
void BuildPetsTab(PetScreen* screen, RectTransform* tab, GameObject* root) {
    auto* list = tab->gameObject()->AddComponent<AnimalsList>();
    list->animalsTable = AnimalsTable::All();
    screen->animalsList = list;

    RectTransform* frame = B::AddRect(tab, "Frame", {1000, 900}, {0, 60});
    // Clips the strip to the frame, so pages beside the current one don't show outside it.
    frame->gameObject()->AddComponent<RectMask2D>();
    RectTransform* strip = B::AddRect(frame, "Strip", {1000, 900}, {0, 0});
    auto* swipe = root->AddComponent<Tessaly::UI::SwipeControl>();
    swipe->parent = frame;
    swipe->rectTransform = strip;
    swipe->content = strip->transform();
    swipe->space = 40;
    list->swipeControl = swipe;

    RectTransform* pageSample = B::AddRect(strip, "Page", {1000, 900}, {0, 0});
    auto* page = pageSample->gameObject()->AddComponent<AnimalsPage>();
    // Three across in steps of 300 from -300 gives columns at -300, 0 and 300, centred on the
    // page. The 260 plates are left 40 apart sideways and 30 apart in height.
    page->row = 3;
    page->start = {-300, 580};
    page->space = {300, -290};
    // The entry sample lives inside the page sample, so a copy of the page brings its own entry
    // sample along.
    page->sample = BuildPetEntry(pageSample);
    pageSample->gameObject()->SetActive(false);
    swipe->pageSample = pageSample;

    RectTransform* dots = B::AddRect(tab, "Dots", {600, 40}, {0, -430});
    auto* row = dots->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->SetSpacing(18);
    row->SetChildAlignment(TextAnchor::MiddleCenter);
    // Without the forced width the dots stay packed in the middle: five of them take 5 * 30 + 4 *
    // 18 = 222 of the 600 units. Forced, they would spread over the whole row.
    row->SetChildForceExpandWidth(false);
    auto* dotPage = dots->gameObject()->AddComponent<DotPage>();
    Image* dot = B::AddImage(dots, "Dot", UiSprites::Get("circle"), kWhite, {30, 30});
    dot->SetRaycastTarget(false);
    // Just a sample for DotPage; left active, it would show as an extra dot.
    dot->gameObject()->SetActive(false);
    dotPage->image = dot->gameObject();
    dotPage->choose = Color(0.62f, 0.38f, 0.92f, 1);
    dotPage->unChoose = Color(0.62f, 0.64f, 0.68f, 0.6f);
    swipe->dotPage = dotPage;

    // Lies on the same centre as the list's frame and starts hidden. PetScreen holds it for the
    // case of no animals.
    Text* empty = B::AddLabel(tab, "Empty", "Break the cages in fights\nto free animals", 52, kInk,
                              TextAnchor::MiddleCenter, 0, {900, 300}, {0, 60});
    empty->gameObject()->SetActive(false);
    screen->emptyLabel = empty->gameObject();
    B::AddLabel(tab, "Hint", "Tap or click an animal to take it along", 38, kInk, TextAnchor::MiddleCenter, 0,
                {980, 70}, {0, -500});
}

// ---- the merge lab ----

/// A 180 cell: plate, picture, level text, the video and can't marks; the toggle's ring is its
/// "on" look.
GameObject* BuildLabCell(RectTransform* parent) {
    Image* plate = B::AddRounded(parent, "Cell", kPlate, {180, 180}, 30);
    auto* cell = plate->gameObject()->AddComponent<ItemMergeUI>();
    auto* toggle = plate->gameObject()->AddComponent<Toggle>();
    // The plate is the toggle's target for presses, while the ring set below is the mark that
    // shows when it is on.
    toggle->SetTargetGraphic(plate);
    Image* ring = B::AddImage(plate->rectTransform(), "On", UiSprites::Get("ring"), {0.35f, 0.8f, 0.25f, 1}, {176, 176});
    ring->SetRaycastTarget(false);
    toggle->SetGraphic(ring);
    // Sets the starting state without raising a change event, since the cell is still half wired
    // at this point.
    toggle->SetIsOnWithoutNotify(false);
    cell->toggle = toggle;
    // Despite its name, this field takes the cell's picture.
    cell->parent = Picture(plate->rectTransform(), {150, 150}, {0, 6});
    // Two lines fit the cell: "Unlock At" over "Lv 36".
    cell->lockLabel = B::AddLabel(plate->rectTransform(), "Lock", "Unlock At Lv 1", 30, kWhite, TextAnchor::MiddleCenter, 3,
                                  {150, 76}, {0, -44});
    cell->lockLabel->SetRaycastTarget(false);
    // Added after the picture and the lock text, so it darkens both, and before the video mark,
    // which stays bright on top. Ignoring raycasts, it doesn't keep presses from the plate.
    Image* cant = B::AddRounded(plate->rectTransform(), "Cant", {0.2f, 0.2f, 0.3f, 0.55f}, {180, 180}, 30);
    cant->SetRaycastTarget(false);
    cell->cantLabel = cant->gameObject();
    Image* video = B::AddImage(plate->rectTransform(), "Video", UiSprites::Get("play"), {1.0f, 0.62f, 0.18f, 1}, {64, 64},
                               {58, 58});
    video->SetRaycastTarget(false);
    cell->videoLabel = video->gameObject();
    return plate->gameObject();
}

// Builds the merge lab: a grid of toggled cells with one action button below. MergeListUI gets the
// animals, the recipes, the sample cell and the parent for its copies, and handles both buttons.
void BuildLabTab(PetScreen* screen, RectTransform* tab) {
    auto* lab = tab->gameObject()->AddComponent<MergeListUI>();
    lab->animals = Resources::Load<AnimalsTable>(AnimalsTable::kPlainPath);
    lab->recipe = Resources::Load<MergeRecipe>(MergeRecipe::kPath);
    screen->mergeList = lab;
    RectTransform* grid = B::AddRect(tab, "Cells", {1000, 820}, {0, 100});
    auto* layout = grid->gameObject()->AddComponent<Page>();
    // Five across in steps of 200 from -400 gives columns from -400 to 400, centred on the grid,
    // with 20 between the 180 cells.
    layout->row = 5;
    layout->start = {-400, 410 + 100};
    layout->space = {200, -200};
    lab->contentUp = grid->transform();
    GameObject* cell = BuildLabCell(grid);
    // The sample sits in the grid itself, so it has to be inactive to keep from showing as a cell.
    cell->SetActive(false);
    lab->uiPrefabs = cell;

    // Two lines once merges cost: "MERGE" over the coin and the price.
    Button* merge = B::AddButton(tab, "Merge", "MERGE", B::kGreen, {460, 210}, {0, -440}, {0.5f, 0.5f}, 56);
    // Bound to the component on the tab, which is an ancestor of the button, so the two belong to
    // the same object tree.
    merge->onClick.AddListener(Delegate<void()>::Bind(lab, &MergeListUI::Merge));
    merge->SetShortcut(Input::Action::Submit);
    lab->imageButtonMerge = merge->GetComponent<Image>();
    // The price is written into the button's own label, so that text carries the word as well as
    // the cost.
    lab->priceMergeText = merge->GetComponentInChildren<Text>();
    // Shares its place and its Submit shortcut with Merge. It starts hidden, and only one of the
    // two should be active at a time, or a single key press would have two meanings.
    Button* claim = B::AddButton(tab, "Claim", "CLAIM", B::kOrange, {460, 210}, {0, -440}, {0.5f, 0.5f}, 64);
    claim->onClick.AddListener(Delegate<void()>::Bind(lab, &MergeListUI::Claim));
    claim->SetShortcut(Input::Action::Submit);
    claim->gameObject()->SetActive(false);
    lab->buttonClaim = claim->gameObject();
}

// ---- the pet book ----

GameObject* BuildBookEntry(RectTransform* parent, PetDexCellView* row, int index) {
    // Index 0, 1 and 2 land at x -330, 0 and 330, which leaves 30 between the 300-wide entries.
    RectTransform* r = B::AddRect(parent, "Entry", {300, 300}, {-330.0f + 330.0f * static_cast<float>(index), -30},
                                  {0.5f, 1});
    auto* view = r->gameObject()->AddComponent<PetDexItemView>();
    view->cellView = row;
    view->index = index;
    // Both plates fill the same square, and the view shows one of them. The picture and the ring
    // are added later, so they draw over either plate.
    Image* on = B::AddRounded(r, "Unlocked", kPlate, {300, 300}, 44);
    Image* off = B::AddRounded(r, "Locked", kLockedPlate, {300, 300}, 44);
    view->unlocked = on->gameObject();
    view->locked = off->gameObject();
    view->petImage = Picture(r, {250, 250});
    Image* sel = B::AddImage(r, "Selected", UiSprites::Get("ring"), B::kPurple, {300, 300});
    sel->SetRaycastTarget(false);
    view->selected = sel->gameObject();
    auto* button = r->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(on);
    view->button = button;
    return r->gameObject();
}

// Builds the sample row of the book: three entries and, beneath them, a detail card for the one
// picked.
PetDexCellView* BuildBookRow(RectTransform* parent) {
    RectTransform* r = B::AddRect(parent, "Row", {1000, 380}, {0, 0});
    auto* row = r->gameObject()->AddComponent<PetDexCellView>();
    // The row holds its own LayoutElement so that its height in the list can be changed when the
    // detail card opens.
    row->layoutElement = r->gameObject()->AddComponent<LayoutElement>();
    // The position in itemViews equals the index stored in the entry; keep both from the same
    // counter.
    for (int i = 0; i < 3; ++i) row->itemViews[static_cast<size_t>(i)] = BuildBookEntry(r, row, i)->GetComponent<PetDexItemView>();
    // Covers 370 to 710 below the row's top, while the closed row is 380 high. An opened row has
    // to grow to at least 710, or the card runs into the next one.
    Image* detail = B::AddRounded(r, "Detail", {1, 1, 1, 0.85f}, {960, 340}, 40, {0, -370}, {0.5f, 1});
    row->expandRoot = detail->gameObject();
    // Groups the two parents, the plus sign and the hint in one object, so they can be hidden
    // together when the Info text takes the same space.
    RectTransform* merge = B::AddRect(detail->rectTransform(), "Parents", {960, 340});
    row->merge = merge->gameObject();
    row->petImage1 = Picture(merge, {240, 240}, {-230, 10});
    B::AddLabel(merge, "Plus", "+", 110, kInk, TextAnchor::MiddleCenter, 0, {120, 160}, {0, 10});
    row->petImage2 = Picture(merge, {240, 240}, {230, 10});
    B::AddLabel(merge, "How", "Merge these two in the lab", 36, kInk, TextAnchor::MiddleCenter, 0, {900, 60}, {0, -140});
    row->infoText = B::AddLabel(detail->rectTransform(), "Info", "Rescue it at Lv 1", 60, kInk, TextAnchor::MiddleCenter, 0,
                                {900, 200});
    detail->gameObject()->SetActive(false);
    // A sample, so it is hidden like the others; the list's copies are the rows that get shown.
    r->gameObject()->SetActive(false);
    return row;
}

// Builds the pet book: a recycling list in a scroll view, managed by PetdexManager. It loads the
// plain animals and the recipes from the same paths as the lab, and the hybrids as well.
void BuildBookTab(PetScreen* screen, RectTransform* tab) {
    ScrollRect* scroll = B::AddScrollView(tab, "List", {1000, 1060}, {0, -40}, false, true);
    auto* list = scroll->gameObject()->AddComponent<RecyclingListView>();
    list->SetSpacing(20);
    auto* book = tab->gameObject()->AddComponent<PetdexManager>();
    book->normalAnimals = Resources::Load<AnimalsTable>(AnimalsTable::kPlainPath);
    book->mergeAnimals = Resources::Load<AnimalsTable>(AnimalsTable::kHybridPath);
    book->mergeRecipe = Resources::Load<MergeRecipe>(MergeRecipe::kPath);
    book->scroller = list;
    // The sample row hangs under the tab, not in the scroll view, so it doesn't count as list
    // content.
    book->cellViewPrefab = BuildBookRow(tab);
    screen->petdex = book;
}

GameObject* BuildPetScreen() {
    RenderSpeciesIcons();
    Canvas* canvas = Canvas::Create("Pet Book", kScreenOrder);
    RectTransform* root = canvas->rectTransform();
    auto* screen = canvas->gameObject()->AddComponent<PetScreen>();

    // A soft veil over the arena behind the pets and the book (the lab shows its stage there).
    Image* veil = B::AddImage(root, "Veil", UiSprites::White(), {0.55f, 0.45f, 0.85f, 0.55f}, {0, 0});
    // Anchors in opposite corners with a zero size delta make the veil exactly as large as the
    // canvas, whatever the screen's shape.
    veil->rectTransform()->SetAnchors({0, 0}, {1, 1});
    veil->rectTransform()->SetSizeDelta({0, 0});
    screen->veil = veil->gameObject();
    RectTransform* panelRect = B::AddRect(root, "Panel", kPanel, {0, kPanelBottom}, {0.5f, 0});
    B::AddShadow(panelRect, kPanel, {0, 0}, 50);
    Image* panel = B::AddRounded(panelRect, "Face", B::kPanel, kPanel, 50);
    RectTransform* body = panel->rectTransform();

    const char* names[] = {"PETS", "LAB", "BOOK"};
    // Makes a button and a bare page for each tab, with the buttons at x -330, 0 and 330. All the
    // buttons start grey and no page is hidden here; PetScreen gets both arrays to pick the open
    // tab.
    for (int i = 0; i < 3; ++i) {
        Button* tab = B::AddButton(body, names[i], names[i], B::kGrey, {300, 120}, {-330.0f + 330.0f * static_cast<float>(i), 530},
                                   {0.5f, 0.5f}, 52);
        screen->tabs[static_cast<size_t>(i)] = tab;
        screen->tabFaces[static_cast<size_t>(i)] = tab->GetComponent<Image>();
        RectTransform* page = B::AddRect(body, std::string(names[i]) + " Tab", {1040, 1100}, {0, -50});
        screen->pages[static_cast<size_t>(i)] = page->gameObject();
    }
    // The pages must exist by now, and the numbers must follow the names above: pets, lab, book.
    BuildPetsTab(screen, screen->pages[0]->GetComponent<RectTransform>(), canvas->gameObject());
    BuildLabTab(screen, screen->pages[1]->GetComponent<RectTransform>());
    BuildBookTab(screen, screen->pages[2]->GetComponent<RectTransform>());

    // Over the panel: the companion card, the lab's hint, the book's counter.
    Image* card = B::AddRounded(root, "Companion Card", {1, 1, 1, 0.9f}, {900, 130}, 50, {0, 1320}, {0.5f, 0});
    screen->companionLabel = B::AddLabel(card->rectTransform(), "Companion", "No companion yet", 50, kInk,
                                         TextAnchor::MiddleCenter, 0, {860, 110});
    screen->companionLabel->SetResizeTextForBestFit(true); // "Companion: bear x elephant   Bite 85"
    screen->topCards[0] = card->gameObject();
    Image* hint = B::AddRounded(root, "Lab Hint", {1, 1, 1, 0.9f}, {900, 110}, 50, {0, 1300}, {0.5f, 0});
    B::AddLabel(hint->rectTransform(), "Text", "Pick two animals to merge them", 44, kInk, TextAnchor::MiddleCenter, 0,
                {860, 100});
    screen->topCards[1] = hint->gameObject();
    Image* counter = B::AddRounded(root, "Book Counter", {1, 1, 1, 0.9f}, {760, 130}, 50, {0, 1320}, {0.5f, 0});
    Text* qty = B::AddLabel(counter->rectTransform(), "Qty", "Collected 30/30", 64, kInk, TextAnchor::MiddleCenter, 0, {720, 110});
    qty->SetResizeTextForBestFit(true);
    // BuildBookTab sets petdex, so this has to come after it; before that the field has nothing to
    // write to.
    screen->petdex->qtyText = qty;
    // The first place is the number collected and the second the total: 12 and 30 read "Collected
    // 12/30". The text given to the label above is a placeholder in the same form.
    screen->petdex->qtyTemplate = "Collected {0}/{1}";
    screen->topCards[2] = counter->gameObject();

    // Top left: the wallet stays in the top right corner, over every screen.
    Button* close = B::AddButton(root, "Close", "X", kRed, {130, 130}, {40, -40}, {0, 1}, 64);
    close->SetShortcut(Input::Action::Cancel);
    screen->closeButton = close;
    // The finished screen is left inactive, so it stays out of sight until something activates it.
    canvas->gameObject()->SetActive(false);
    return canvas->gameObject();
}

// ---- the rescue offer ----

/// A full-screen panel for the HUD (it draws over the HUD's own pieces).
GameObject* BuildRescuePanel() {
    // Made without a canvas of its own, so it draws only once it is placed under one. The
    // stretched anchors then make it cover its parent.
    RectTransform* root = RectTransform::Create("Rescue Pet Panel");
    root->SetAnchors({0, 0}, {1, 1});
    root->SetSizeDelta({0, 0});
    GameObject* go = root->gameObject();
    // Added before the box, so it darkens what lies behind while the offer stays bright.
    Image* dim = B::AddImage(root, "Dim", UiSprites::White(), {0.05f, 0.05f, 0.12f, 0.5f}, {0, 0});
    dim->rectTransform()->SetAnchors({0, 0}, {1, 1});
    dim->rectTransform()->SetSizeDelta({0, 0});
    RectTransform* box = B::AddRect(root, "Box", {860, 900});
    B::AddShadow(box, {860, 900}, {0, 0}, 60);
    Image* face = B::AddRounded(box, "Face", B::kPanel, {860, 900}, 60);
    auto* panel = go->AddComponent<RescuePetPanel>();
    auto* anim = go->AddComponent<UIAnimation>();
    anim->isChild = false;
    panel->uiAnimation = anim;
    B::AddLabel(face->rectTransform(), "Title", "SAVE THIS PET?", 72, kInk, TextAnchor::MiddleCenter, 0, {800, 120}, {0, 340});
    panel->image = Picture(face->rectTransform(), {400, 400}, {0, 60});
    Button* claim = B::AddButton(face->rectTransform(), "Claim", "WATCH VIDEO", B::kGreen, {620, 150}, {0, -230}, {0.5f, 0.5f}, 52);
    // Submit accepts and Cancel declines, so the offer can be answered without touch.
    claim->SetShortcut(Input::Action::Submit);
    panel->claim = claim;
    Button* ignore = B::AddButton(face->rectTransform(), "Ignore", "No thanks", B::kGrey, {360, 100}, {0, -370}, {0.5f, 0.5f}, 40);
    ignore->SetShortcut(Input::Action::Cancel);
    panel->ignore = ignore;
    // Hidden until the offer is made; only the root is switched off, so activating it brings back
    // the whole panel.
    go->SetActive(false);
    return go;
}
} // namespace

// Hands over the two builders as plain functions, as they need no captured state. The rescue
// panel's path is written out here, so whatever loads it must use the same text.
void RegisterPetScreenPrefabs() {
    Prefab::Register(PetScreen::kPrefabPath, &BuildPetScreen);
    Prefab::Register("Prefabs/Rescue Pet Panel", &BuildRescuePanel);
}

} // namespace content
