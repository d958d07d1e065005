/*
 * Fills one booster card, touching only the parts that are assigned and showing the badge that
 * fits the unlock type.
 */
#include "ui/BoosterItemUI.h"

#include "battle/boosters/BoosterData.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

using Nimbrel::Scripts::Application::UnlockType;

void BoosterItemUI::SetData(const BoosterData* booster) {
    // The pointer is kept, so the booster must outlive the card; null clears it and leaves the
    // visuals unchanged.
    data = booster;
    if (!booster) return;
    if (boosterNameText) boosterNameText->SetText(booster->boosterName);
    if (buttonVideo) buttonVideo->SetActive(booster->unlockType == UnlockType::Video);
    if (buttonCoin) buttonCoin->SetActive(booster->unlockType == UnlockType::Coin);
    if (coinText && booster->unlockType == UnlockType::Coin) coinText->SetText("<sprite=0> " + std::to_string(booster->price));
    if (boosterImage && !booster->boosterSprite.empty()) boosterImage->SetSprite(std::string_view(booster->boosterSprite));
}
