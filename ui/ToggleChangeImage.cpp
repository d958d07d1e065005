/*
 * Swaps the image's sprite at start and on each value change the toggle reports; with no toggle
 * found, nothing is subscribed or shown.
 */
#include "ui/ToggleChangeImage.h"

#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

using namespace engine;

void ToggleChangeImage::Start() {
    if (!toggle) toggle = GetComponent<Toggle>();
    if (!image) image = GetComponent<Image>();
    if (!toggle) return;
    toggle->onValueChanged += Delegate<void(bool)>::Bind(this, &ToggleChangeImage::Apply);
    Apply(toggle->isOn());
}

void ToggleChangeImage::Apply(bool isOn) {
    if (image) image->SetSprite(isOn ? on : off);
}
