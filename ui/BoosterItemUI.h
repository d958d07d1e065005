#pragma once
#include "engine/core/Ref.h"
#include "foundation/Node.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine
namespace Nimbrel::Scripts::Application::Data {
struct BoosterData;
}

/// One card of the booster wheel: icon, name and the price kind (a video badge, or the coin price).
/// Its badges only show how the card is paid; paying is the wheel's.
class BoosterItemUI : public Nimbrel::Node {
public:
    using BoosterData = Nimbrel::Scripts::Application::Data::BoosterData;

    engine::Ref<Nimbrel::Node> boosterImage;
    engine::Ref<engine::GameObject> buttonVideo;
    engine::Ref<engine::GameObject> buttonCoin;
    /// "<sprite=0> {0}".
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Text> boosterNameText;
    const BoosterData* data = nullptr;

    void SetData(const BoosterData* booster);
};
