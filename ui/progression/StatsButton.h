#pragma once
#include "battle/fighters/UpgradeTable.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

/// One stat's upgrade button: its name and next level, and either the coin price or, when the
/// wallet is short, the video label (the press then offers a rewarded video). MAX at the last row.
class StatsButton : public engine::Behaviour {
public:
    StatsType type = StatsType::Health;
    engine::Ref<engine::Text> infoText;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> videoText;
    engine::Ref<engine::Button> button;

    /// "Health", "Attack", "Strength", "Speed" or "Charge".
    static const char* StatName(StatsType type);

    /// Registers `onClick(type, this)` on the button (once; a second Init replaces it).
    StatsButton* Init(std::function<void(StatsType, StatsButton*)> onClick);
    /// Shows the price, or the video label when CoinHolder::Coin() < price; `level` is the current one.
    void UpdatePrice(int price, int level);
    /// The last row: the button stops reacting and shows MAX.
    void SetMax(int level);

    /// What the price label shows at `price`.
    static std::string PriceLabel(int price);
    static constexpr const char* kMaxLabel = "<size=90>MAX";

private:
    void WriteInfo(int level);
    std::function<void(StatsType, StatsButton*)> onClick_;
    bool listening_ = false;
};
