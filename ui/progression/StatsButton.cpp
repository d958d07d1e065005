/*
 * Draws one stat's upgrade button and passes its presses to a handler supplied by the owner. The
 * owner also pushes in the state to show, through UpdatePrice or SetMax; a press changes no label,
 * level or coin count here.
 */
#include "ui/progression/StatsButton.h"

#include "progression/CoinHolder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

using namespace engine;

namespace {
void Show(const Ref<Text>& t, bool v) {
    if (t) t->gameObject()->SetActive(v);
}
} // namespace

const char* StatsButton::StatName(StatsType type) {
    switch (type) {
    case StatsType::Health: return "Health";
    case StatsType::Attack: return "Attack";
    case StatsType::Strength: return "Strength";
    case StatsType::Speed: return "Speed";
    case StatsType::Charge: return "Charge";
    }
    return "";
}

std::string StatsButton::PriceLabel(int price) { return "Level up\n <size=70><sprite=0> " + std::to_string(price); }

StatsButton* StatsButton::Init(std::function<void(StatsType, StatsButton*)> onClick) {
    onClick_ = std::move(onClick);
    if (button && !listening_) {
        listening_ = true;
        // The listener looks up `onClick_` when pressed, so a later Init swaps the handler without
        // adding a second listener that would fire twice per press.
        Ref<StatsButton> self = this;
        button->onClick.AddListener([self] {
            if (self && self->onClick_) self->onClick_(self->type, self.get());
        });
    }
    return this;
}

void StatsButton::WriteInfo(int level) {
    // Levels count from 0 but display from 1: level 0 reads "Lv.1".
    if (infoText) infoText->SetText(std::string(StatName(type)) + "\n Lv." + std::to_string(level + 1));
}

void StatsButton::UpdatePrice(int price, int level) {
    const bool shortOfCoins = CoinHolder::Coin() < price;
    Show(videoText, shortOfCoins);
    Show(priceText, !shortOfCoins);
    if (!shortOfCoins && priceText) priceText->SetText(PriceLabel(price));
    // Stays pressable when coins are short, since that press leads to the video; this also undoes
    // SetMax's disabling.
    if (button) button->SetInteractable(true);
    WriteInfo(level);
}

void StatsButton::SetMax(int level) {
    if (button) button->SetInteractable(false);
    Show(videoText, false);
    Show(priceText, true);
    if (priceText) priceText->SetText(kMaxLabel);
    WriteInfo(level);
}
