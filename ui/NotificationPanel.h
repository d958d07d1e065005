#pragma once
#include "foundation/Node.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

/// The speech panel of the tutorial overlay: a message and a close button.
class NotificationPanel : public Nimbrel::Node {
public:
    engine::Ref<engine::Button> close;
    engine::Ref<engine::Text> text;

    /// Places the panel at the height of `pos` (world), centred horizontally; `onClose` replaces
    /// every earlier close listener.
    NotificationPanel* Init(std::function<void()> onClose, const std::string& mess, const engine::Vec3& pos);
    void Show() { gameObject()->SetActive(true); }
    void Hide() { gameObject()->SetActive(false); }
};
