/*
 * Redraws the hunger fill and label from FoodManager's current values, once at Start and again at
 * each HungerPointChanged.
 */
#include "island/HungerBar.h"

#include "island/FoodManager.h"

#include "foundation/Events.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <fmt/format.h>

using Callback = Nimbrel::BusEvent<>::Callback;

// The 1e-4 absorbs float drift: 6.2 of 20 reads "7/20", while 7.00001 still reads 7 and not 8.
std::string HungerBar::Label(float hunger, float maximum) {
    // Shown hunger is rounded up so a bar that still feeds never reads 0.
    return fmt::format("{}/{}", static_cast<int>(std::ceil(hunger - 1e-4f)), static_cast<int>(maximum));
}

void HungerBar::Awake() { Nimbrel::Events::HungerPointChanged.Subscribe(Callback::Bind(this, &HungerBar::Refresh)); }

void HungerBar::OnDestroy() { Nimbrel::Events::HungerPointChanged.Unsubscribe(Callback::Bind(this, &HungerBar::Refresh)); }

void HungerBar::Start() { Refresh(); }

void HungerBar::Refresh() {
    float h = FoodManager::HungerPoint(), m = FoodManager::MaxHungerPoint();
    // A maximum of 0 gives an empty bar instead of a division by zero.
    if (fill) fill->SetFillAmount(m > 0 ? h / m : 0.0f);
    if (hungerBarText) hungerBarText->SetText(Label(h, m));
}
