/*
 * Makes the stick visible only while a finger or the keys move it, and announces drags to
 * listeners. The drag handlers set isDrag, which Update reads to tell a finger from the keys.
 */
#include "ui/RepositionableJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void RepositionableJoystick::Awake() { instance = this; }

void RepositionableJoystick::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void RepositionableJoystick::Start() {
    // Read once, so the reach stays as it was if the width changes later; a width of 540 gives 45.
    SetMaxRange(static_cast<float>(engine::Screen::width()) * kReachPerWidth);
    SetVisible(false);
}

void RepositionableJoystick::Update() {
    engine::RepositionableJoystick::Update();
    // Keys drive the stick without a drag: show it while they hold it, like a finger.
    const bool keys = isPressed() && !isDrag;
    // Acts only on a change, so the idle state of the keys does not hide the stick during a finger
    // drag.
    if (keys != keysShown_) {
        keysShown_ = keys;
        SetVisible(keys);
    }
}

void RepositionableJoystick::OnDrag(engine::PointerEventData& e) {
    SetVisible(true);
    engine::RepositionableJoystick::OnDrag(e);
    isDrag = true;
    OnDragAction.Invoke();
}

void RepositionableJoystick::OnEndDrag(engine::PointerEventData& e) {
    // The base class handles the release first and isDrag is already false when listeners run, so
    // they see the finished state.
    engine::RepositionableJoystick::OnEndDrag(e);
    isDrag = false;
    OnEndDragAction.Invoke();
    SetVisible(false);
}

void RepositionableJoystick::SetVisible(bool visible) {
    // Only the images are switched off; the objects stay active, and the stick goes on working
    // unseen.
    for (engine::RectTransform* r : {background(), handle()})
        if (r)
            if (engine::Image* img = r->gameObject()->GetComponent<engine::Image>()) img->SetEnabled(visible);
}
