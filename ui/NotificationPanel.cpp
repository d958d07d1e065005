/*
 * Shows a message whose input hints depend on the device in use, and rewrites it whenever the last
 * device or the touch flag differs from what Render stored.
 */
#include "ui/NotificationPanel.h"

#include "ui/HintText.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;

NotificationPanel* NotificationPanel::Init(std::function<void()> onClose, const std::string& mess, const Vec3& pos) {
    Transform* t = transform();
    t->SetPosition(pos);
    // World height goes in first, then local x and z are zeroed, so the panel sits centred on its
    // parent and keeps the local y that the height produced.
    t->SetLocalPosition({0.0f, t->localPosition().y, 0.0f});
    if (close) {
        close->onClick.RemoveAllListeners();
        if (onClose) close->onClick += [cb = std::move(onClose)] { cb(); };
    }
    message_ = mess;
    Render();
    return this;
}

void NotificationPanel::Update() {
    if (Input::lastDevice() != device_ || Input::lastPointerIsTouch() != touch_) Render();
}

void NotificationPanel::Render() {
    device_ = Input::lastDevice();
    touch_ = Input::lastPointerIsTouch();
    if (text) text->SetText(HintText::Format(message_, device_, touch_));
}
