/*
 * Builds two modal panels into a parent the caller supplies: the fight's pause and the menu's quit
 * question. Both follow one plan: a holder that stays active carries the controlling component,
 * and under it a panel that starts hidden gets its card from BuildCard. The buttons and the panel
 * are handed to PausePanel or QuitDialog through their fields.
 */
#include "content/game/PausePrefabs.h"

#include "content/game/SettingsScene.h"
#include "foundation/ClickSound.h"
#include "ui/PausePanel.h"
#include "ui/QuitDialog.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSprites.h"

using namespace engine;
using B = UiBuilder;

namespace content {

namespace {
constexpr Color kDim{0.05f, 0.05f, 0.12f, 0.65f};
constexpr Color kInk{0.22f, 0.24f, 0.36f, 1};
constexpr float kRadius = 48;

/// The full-screen dim (it also swallows touches meant for the arena or the menu) and a card with
/// its heading; returns the card.
RectTransform* BuildCard(RectTransform* root, const char* heading, Vec2 size, Color ribbon) {
    // Goes in first, so the shadow and the card draw over it. At 4000 by 4000 it reaches 2000
    // units from the middle on each side, and it has to stay a raycast target to stop touches.
    B::AddImage(root, "Dim", UiSprites::White(), kDim, {4000, 4000});
    B::AddShadow(root, size, {0, 0}, kRadius);
    RectTransform* card = B::AddRounded(root, "Card", B::kPanel, size, kRadius)->rectTransform();
    // Anchored to the card's top edge and raised by 52, so the ribbon juts out above the card.
    Image* band = B::AddRounded(card, "Ribbon", ribbon, {560, 132}, 40, {0, 52}, {0.5f, 1});
    B::AddLabel(band->rectTransform(), "Title", heading, 78, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 5);
    return card;
}

Button* AddClickButton(RectTransform* parent, const char* name, const char* label, Color color, Vec2 size, Vec2 at,
                       int fontSize) {
    Button* b = B::AddButton(parent, name, label, color, size, at, {0.5f, 0.5f}, fontSize);
    b->gameObject()->AddComponent<ClickSound>();
    return b;
}
} // namespace

void BuildPausePanel(RectTransform* hudRoot) {
    RectTransform* holder = B::AddFill(hudRoot, "Pause");
    auto* pause = holder->gameObject()->AddComponent<PausePanel>();

    // The touch player's way in: two bars on a round blue button in the top-left corner, clear of
    // the level label and of where fingers steer.
    Button* open = B::AddButton(holder, "Pause Button", "", B::kBlue, {128, 128}, {104, -104}, {0, 1});
    // The bars ignore raycasts, so a press on them counts for the button beneath.
    for (float x : {-18.0f, 18.0f})
        B::AddImage(open->rectTransform(), "Bar", UiSprites::White(), {1, 1, 1, 1}, {20, 56}, {x, 0})
            ->SetRaycastTarget(false);
    // Starts hidden; PausePanel holds the button and decides when it shows.
    open->gameObject()->SetActive(false);
    pause->pauseButton = open;

    RectTransform* panel = B::AddFill(holder, "Pause Panel");
    pause->panel = panel->gameObject();
    RectTransform* card = BuildCard(panel, "PAUSED", {860, 1320}, B::kBlue);
    AddSettingToggles(card, 440, 140, -150, 230, 52, 110);
    pause->resumeButton = AddClickButton(card, "Resume", "RESUME", B::kGreen, {560, 150}, {0, -190}, 64);
    // Cancel picks the way back into the fight. Restart and Menu have no shortcut, so they take a
    // deliberate press.
    pause->resumeButton->SetShortcut(Input::Action::Cancel);
    pause->restartButton = AddClickButton(card, "Restart", "RESTART LEVEL", B::kOrange, {560, 120}, {0, -360}, 48);
    pause->menuButton = AddClickButton(card, "Menu", "MENU", B::kGrey, {560, 120}, {0, -510}, 48);
    // Hides the panel but not the holder, which keeps PausePanel active.
    panel->gameObject()->SetActive(false);
}

void BuildQuitDialog(RectTransform* menuRoot, Button* play) {
    RectTransform* holder = B::AddFill(menuRoot, "Quit");
    auto* dialog = holder->gameObject()->AddComponent<QuitDialog>();
    dialog->menuProbe = play;
    RectTransform* panel = B::AddFill(holder, "Quit Dialog");
    dialog->panel = panel->gameObject();
    RectTransform* card = BuildCard(panel, "QUIT?", {820, 640}, B::kOrange);
    B::AddLabel(card, "Question", "Leave the game now? Your progress is saved.", 46, kInk, TextAnchor::MiddleCenter, 0,
                {700, 160}, {0, 110});
    dialog->quitButton = AddClickButton(card, "Quit", "QUIT", B::kOrange, {320, 140}, {-175, -140}, 56);
    dialog->stayButton = AddClickButton(card, "Stay", "STAY", B::kGreen, {320, 140}, {175, -140}, 56);
    // Submit confirms leaving and Cancel stays, so a second Cancel can't quit the game.
    dialog->quitButton->SetShortcut(Input::Action::Submit);
    dialog->stayButton->SetShortcut(Input::Action::Cancel);
    panel->gameObject()->SetActive(false);
}

} // namespace content
