/*
 * Builds the settings controls in code: a column of labelled switches that a caller places on its
 * own card, and a full scene that sets them on a panel under a ribbon title. Each switch carries
 * two helpers, one tied to the setting it stands for and one that writes its state as text, so the
 * builders hold no setting values themselves. Layout is in fixed units, so the spacing passed in
 * has to fit the card.
 */
#include "content/game/SettingsScene.h"

#include "foundation/ClickSound.h"
#include "foundation/EasySetting.h"
#include "ui/ToggleChangeText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilder.h"

using namespace engine;
using B = UiBuilder;
using Ostra::Common::EasySetting;

namespace content {

void AddSettingToggles(RectTransform* card, float topY, float pitch, float labelX, float toggleX, int fontSize,
                       float rowHeight) {
    struct Row {
        const char* label;
        EasySetting::Type type;
    } rows[] = {{"SOUND", EasySetting::Type::Sfx},
                {"MUSIC", EasySetting::Type::Music},
                {"VIBRATION", EasySetting::Type::Vibrate},
                {"AIM ASSIST", EasySetting::Type::AimAssist}};
    // With topY 290 and pitch 170 the four rows land at 290, 120, -50 and -220; a fifth would fall
    // at -390, on the scene's note at -400.
    float y = topY;
    for (const Row& r : rows) {
        B::AddLabel(card, r.label, r.label, fontSize, {0.22f, 0.24f, 0.36f, 1}, TextAnchor::MiddleLeft, 0,
                    {460, rowHeight + 10}, {labelX, y});
        // The switch's width follows its height: a rowHeight of 130 gives 240.5.
        Toggle* t = B::AddToggle(card, std::string(r.label) + " Toggle", "ON", B::kGreen, {rowHeight * 1.85f, rowHeight},
                                 {toggleX, y});
        auto* setting = t->gameObject()->AddComponent<EasySetting>();
        setting->type = r.type;
        setting->toggle = t;
        // The label says what the switch shows: a grey switch reading "ON" looked broken.
        auto* label = t->gameObject()->AddComponent<ToggleChangeText>();
        label->toggle = t;
        // The switch's own text is found by its child name "Label", so AddToggle must keep that
        // name.
        label->text = t->transform()->Find("Label")->gameObject()->GetComponent<Text>();
        y -= pitch;
    }
}

void BuildSettingsScene() {
    Canvas* canvas = Canvas::Create("Settings Canvas");
    RectTransform* root = canvas->rectTransform();
    B::AddFill(root, "Sky")->gameObject()->AddComponent<Image>()->SetColor({0.50f, 0.76f, 0.97f, 1});
    const Vec2 panelSize{900, 1000};
    // Added before the panel so it is drawn behind it.
    B::AddShadow(root, panelSize, {0, 0}, 48, 18);
    RectTransform* panel = B::AddRounded(root, "Panel", B::kPanel, panelSize, 48)->rectTransform();
    Image* ribbon = B::AddRounded(panel, "Ribbon", B::kBlue, {620, 132}, 40, {0, 52}, {0.5f, 1});
    B::AddLabel(ribbon->rectTransform(), "Title", "SETTINGS", 78, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 5);

    AddSettingToggles(panel, 290, 170, -140, 250, 56, 130);
    B::AddLabel(panel, "Note", "Your choices are kept for next time.", 38, {0.45f, 0.47f, 0.56f, 1},
                TextAnchor::MiddleCenter, 0, {800, 80}, {0, -400});
    Button* back = B::AddButton(root, "Back", "BACK", B::kGreen, {460, 150}, {0, -700});
    back->gameObject()->AddComponent<ClickSound>();
}

} // namespace content
