/*
 * Formats a build time as short text, drives a fill bar and copies the camera's rotation on each
 * late update; unset text, image or camera references are skipped.
 */
#include "island/WaitTimeUI.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <fmt/format.h>

std::string WaitTimeUI::FormatSeconds(int seconds) {
    seconds = std::max(seconds, 0);
    if (seconds < 60) return fmt::format("{}s", seconds);
    if (seconds < 3600) return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
    // 3700 s gives "1h 01m"; the leftover 40 seconds are dropped.
    return fmt::format("{}h {:02}m", seconds / 3600, seconds / 60 % 60);
}

void WaitTimeUI::SetTime(int seconds) {
    if (timeText) timeText->SetText(FormatSeconds(seconds));
}

void WaitTimeUI::SetProgress(float progress) {
    if (fill) fill->SetFillAmount(std::clamp(progress, 0.0f, 1.0f));
}

void WaitTimeUI::OnEnable() {
    // A camera assigned beforehand is kept; the main one just fills the gap.
    if (!camera)
        if (engine::Camera* c = engine::Camera::main()) camera = c->transform();
}

void WaitTimeUI::LateUpdate() {
    if (camera) gameObject()->transform()->SetRotation(camera->rotation());
}
