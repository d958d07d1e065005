#pragma once
#include "foundation/Node.h"

#include "engine/input/Input.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

/// The speech panel of the tutorial overlay: a message and a close button. The message names the
/// input in use (HintText) and follows it while shown.
class NotificationPanel : public Nimbrel::Node {
public:
    engine::Ref<engine::Button> close;
    engine::Ref<engine::Text> text;

    /// Places the panel at the height of `pos` (world), centred horizontally; `onClose` replaces
    /// every earlier close listener.
    NotificationPanel* Init(std::function<void()> onClose, const std::string& mess, const engine::Vec3& pos);
    void Show() { gameObject()->SetActive(true); }
    void Hide() { gameObject()->SetActive(false); }
    const std::string& message() const { return message_; }

protected:
    void Update() override;

private:
    void Render();
    std::string message_;
    engine::Input::Device device_ = engine::Input::Device::Pointer;
    bool touch_ = false;
};
