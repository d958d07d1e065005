#include "content/game/TutorialPrefabs.h"

#include "collection/AnimalData.h"
#include "collection/AnimalSelectUI.h"
#include "collection/AnimalsList.h"
#include "collection/ItemMergeUI.h"
#include "collection/MergeListUI.h"
#include "collection/MergeRecipe.h"
#include "collection/Page.h"
#include "collection/PetScreen.h"
#include "collection/SwipeControl.h"
#include "island/Build.h"
#include "island/MapObjectCellView.h"
#include "island/Menu.h"
#include "progression/CoinHolder.h"
#include "ui/MenuController.h"
#include "ui/NotificationPanel.h"
#include "ui/TutorialsButton.h"
#include "ui/progression/StatsButton.h"
#include "ui/progression/UpgradeStatsUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSprites.h"

using namespace engine;
using B = UiBuilder;

namespace content {

namespace {

// Over the menu's screens, the pet screen and the island's build screen (30), the wheel and the
// rating panel; under the result panels (40) and the coin counter.
constexpr int kOverlayOrder = 38;
// The build screen's pop-in, before its cells stand still to be framed, seconds.
constexpr float kBuildSettleSeconds = 0.4f;
constexpr Color kDim{0.05f, 0.05f, 0.12f, 0.5f};
constexpr Color kCard{1.0f, 0.97f, 0.92f, 0.96f};
constexpr Color kInk{0.22f, 0.24f, 0.36f, 1};

GameObject* BuildOverlay() {
    Canvas* canvas = Canvas::Create("TutorialsClick", kOverlayOrder);
    RectTransform* root = canvas->rectTransform();
    Image* dim = root->gameObject()->AddComponent<Image>();
    dim->SetSprite(UiSprites::White());
    dim->SetColor(kDim); // takes every touch but the framed one
    auto* overlay = root->gameObject()->AddComponent<TutorialsButton>();
    overlay->canvas = canvas;

    Image* frame = B::AddRounded(root, "Highlight", {1, 1, 1, 0.25f}, {200, 200}, 30);
    overlay->rectTransform = frame->rectTransform();
    overlay->image = frame;
    auto* press = frame->gameObject()->AddComponent<Button>();
    press->SetShortcut(Input::Action::Submit);
    overlay->button = press;

    // The hand is placed on the control; its picture sits below right, so the label stays readable.
    RectTransform* hand = B::AddRect(root, "Hand", {150, 150});
    Image* ring = B::AddImage(hand, "Ring", UiSprites::Get("ring"), {1, 1, 1, 1}, {130, 130}, {75, -75});
    ring->SetRaycastTarget(false);
    B::AddImage(ring->rectTransform(), "Finger", UiSprites::Get("circle"), {1, 1, 1, 1}, {70, 70})->SetRaycastTarget(false);
    DOScale(ring->transform(), 1.2f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetUpdate(true)
        .SetLink(ring->gameObject());
    overlay->hand = hand;

    // The speech panel: centred across, at the height of the control; its own close ends the tutorial.
    RectTransform* speech = B::AddRect(root, "Speech", {940, 220}, {0, 0});
    B::AddShadow(speech, {940, 220}, {0, 260}, 40);
    Image* card = B::AddRounded(speech, "Card", kCard, {940, 220}, 40, {0, 260});
    auto* panel = speech->gameObject()->AddComponent<NotificationPanel>();
    panel->text = B::AddLabel(card->rectTransform(), "Text", "", 46, kInk, TextAnchor::MiddleCenter, 0, {760, 190}, {-60, 0});
    panel->text->SetRaycastTarget(false);
    Button* close = B::AddButton(card->rectTransform(), "Close", "X", B::kOrange, {110, 110}, {385, 0}, {0.5f, 0.5f}, 56);
    close->SetShortcut(Input::Action::Cancel);
    panel->close = close;
    speech->gameObject()->SetActive(false);
    overlay->notificationPanel = panel;
    return canvas->gameObject();
}

MenuController::Tutorials Step(Button* button, float delay, const char* text) {
    MenuController::Tutorials t;
    t.button = button;
    t.delay = delay;
    t.text = text;
    return t;
}

/// A step on the pet screen, whose controls exist once it is made.
MenuController::Tutorials Found(std::function<Component*(PetScreen&)> find, float delay, const char* text) {
    MenuController::Tutorials t;
    t.delay = delay;
    t.text = text;
    t.find = [find = std::move(find)]() -> Component* {
        PetScreen* screen = PetScreen::Current.get();
        return screen ? find(*screen) : nullptr;
    };
    return t;
}

Component* Tab(PetScreen& s, int tab) { return s.tabs[static_cast<size_t>(tab)].get(); }

Component* FirstAnimal(PetScreen& s) {
    const Tessaly::UI::SwipeControl* swipe = s.animalsList ? s.animalsList->swipeControl.get() : nullptr;
    const Page* page = swipe ? swipe->GetPageAt(0) : nullptr;
    if (!page) return nullptr;
    std::vector<AnimalSelectUI*> entries;
    page->gameObject()->GetComponentsInChildren<AnimalSelectUI>(entries);
    return entries.empty() ? nullptr : entries.front()->button.get();
}

/// The toggle of the tutorial hybrid's first or second parent, while it can be picked.
Component* ParentCell(PetScreen& s, bool second) {
    const MergeListUI* lab = s.mergeList.get();
    const AnimalData* hybrid = AnimalData::GetAnimals(MenuController::kMergeHybrid);
    if (!lab || !lab->recipe || !hybrid) return nullptr;
    for (const MergeRecipe::Data& r : lab->recipe->mergeData) {
        if (r.result != hybrid || !r.partOne || !r.partTwo) continue;
        // The one owned first (the lower cage level) is picked first.
        const bool oneFirst = r.partOne->levelRequire <= r.partTwo->levelRequire;
        const AnimalData* part = (second == oneFirst) ? r.partTwo : r.partOne;
        const ItemMergeUI* cell = part->IsUnlock() ? lab->FindCell(part->name) : nullptr;
        return cell && cell->Interact() ? cell->toggle.get() : nullptr;
    }
    return nullptr;
}

/// The first building the wallet can pay for (or a free one), on the open tab of the build screen.
Button* FirstPurchase() {
    const Build* build = Build::instance.get();
    if (!build) return nullptr;
    for (const auto* cells : {&build->buildingCells, &build->decorCells})
        for (const Ref<MapObjectCellView>& cell : *cells) {
            if (!cell) continue;
            for (const Ref<Button>& b : {cell->buttonUnlockFree, cell->buttonLevelUpByCoin})
                if (b && b->gameObject()->activeInHierarchy() && b->interactable()) return b.get();
        }
    return nullptr;
}

/// The island's build tutorial: BUILD first, then (the screen open) a purchase the wallet can pay.
void ShowIslandTutorial(Nimbrel::Application::Screens::Menu& menu, bool buildOpen) {
    TutorialsButton* overlay = TutorialsButton::Instance();
    if (!overlay) return; // logged: no tutorial, the island works as always
    overlay->SetCanvas(nullptr);
    overlay->onClose = nullptr; // closing the hint just ends it
    if (!buildOpen) {
        if (menu.buttonBuild)
            overlay->ShowButton(menu.buttonBuild.get(), nullptr, "Your animals need a home! BUILD: {press}!");
        return;
    }
    // Asked from inside BUILD's press (maybe through the overlay's own frame): frame the cell once
    // that press is over and the screen has popped in.
    Ref<TutorialsButton> o = overlay;
    Tweens::DelayedCall(kBuildSettleSeconds, [o] {
        if (!o) return;
        if (Button* buy = FirstPurchase())
            o->ShowButton(buy, nullptr, "Buildings keep your animals fed. Build this one: {press}!");
        else
            o->Close(); // nothing to pay for yet: the screen shows the prices
    }, true).SetLink(overlay);
}

} // namespace

void RegisterTutorialPrefabs() {
    Prefab::Register(TutorialsButton::kPrefabPath, [] { return BuildOverlay(); });
    Nimbrel::Application::Screens::Menu::showTutorial = &ShowIslandTutorial;
}

void AuthorMenuTutorials(MenuController* menu) {
    Button* pets = menu->petdexButton ? menu->petdexButton->GetComponent<Button>() : nullptr;
    // Pets, at the second menu (the first cage opened): the pets entry shows early for it.
    if (pets) {
        MenuController::Tutorials open = Step(pets, 0.5f, "You freed an animal! Open PETS: {press}!");
        open.isClone = true; // the entry itself shows from the third menu on
        menu->tutorialsPet = {
            open,
            Found(FirstAnimal, 0.5f, "Take it into your fights: {press}! It bites every enemy you strike."),
            Found([](PetScreen& s) { return Tab(s, PetScreen::Book); }, 0.5f,
                  "The BOOK shows every animal still waiting in a cage: {press}!"),
            Found([](PetScreen& s) { return s.closeButton.get(); }, 0.2f, "Now fight with your pet: {press}!")};
        // Merge, at the third menu until the first hybrid is owned; its steps follow the lab's state.
        menu->tutorialsMerge = {
            Step(pets, 0.4f, "Two animals can become a new one! Open PETS: {press}!"),
            Found([](PetScreen& s) { return Tab(s, PetScreen::Lab); }, 0.4f, "Now the LAB: {press}!"),
            Found([](PetScreen& s) { return ParentCell(s, false); }, 0.3f, "Pick the first animal: {press}!"),
            Found([](PetScreen& s) { return ParentCell(s, true); }, 0.3f, "And its partner: {press}!"),
            Found([](PetScreen& s) -> Component* {
                const MergeListUI* lab = s.mergeList.get();
                const bool ready = lab && lab->partOne && lab->partTwo && CoinHolder::Coin() >= MergeListUI::GetPrice();
                return ready && lab->imageButtonMerge ? lab->imageButtonMerge->GetComponent<Button>() : nullptr;
            }, 0.2f, "The first merge is free. MERGE: {press}!"),
            Found([](PetScreen& s) -> Component* {
                const MergeListUI* lab = s.mergeList.get();
                return lab && lab->isMerged() && lab->buttonClaim ? lab->buttonClaim->GetComponent<Button>() : nullptr;
            }, 0.4f, "A brand-new animal! CLAIM it: {press}!"),
            Found([](PetScreen& s) { return s.closeButton.get(); }, 0.2f,
                  "Pick it on the pet list to take it along. Close: {press}!")};
    }

    // Stats, at the fourth menu (three levels passed): open the screen, buy a level, go back.
    Button* open = menu->buttonLevelup.get();
    Button* health = nullptr;
    Button* back = nullptr;
    if (menu->levelUpPopup) {
        if (auto* upgrades = menu->levelUpPopup->GetComponent<UpgradeStatsUI>())
            for (const Ref<StatsButton>& b : upgrades->buttons)
                if (b && b->type == StatsType::Health) health = b->button.get();
        if (Transform* t = menu->levelUpPopup->transform()->Find("Close")) back = t->gameObject()->GetComponent<Button>();
    }
    if (open && health && back)
        menu->tutorialsPowerup = {Step(open, 0.4f, "Your coins make you stronger. Open STATS: {press}!"),
                                  Step(health, 0.6f, "Level up Health: {press}! More health, longer fights."),
                                  Step(back, 0.2f, "Now try your new strength. BACK: {press}!")};
}

} // namespace content
