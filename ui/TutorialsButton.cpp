/*
 * Lays a tutorial step over the UI: it marks one control, points the hand at it and waits for a
 * press. ShowButton and ShowToggle go through Highlight, which fits the frame to the control and
 * gives the frame's button the control's action followed by the step's callback. CloneButton
 * instead places a copy of the control on the overlay and hooks the callback to that. A null
 * target runs the callback at once, so a sequence does not stall on it.
 */
#include "ui/TutorialsButton.h"

#include "ui/NotificationPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

using namespace engine;

TutorialsButton* TutorialsButton::Existing() { return instance_.get(); }

TutorialsButton* TutorialsButton::Instance() {
    if (instance_) return instance_.get();
    const Prefab* prefab = Prefab::Find(kPrefabPath);
    if (!prefab) {
        Log::Error("TutorialsButton: no template \"{}\"; tutorials stay off", kPrefabPath);
        return nullptr;
    }
    GameObject* go = Object::Instantiate(prefab);
    auto* t = go ? go->GetComponentInChildren<TutorialsButton>(true) : nullptr;
    if (!t) {
        Log::Error("TutorialsButton: \"{}\" has no TutorialsButton; tutorials stay off", kPrefabPath);
        return nullptr;
    }
    // Stored here without relying on Awake having run, or the next call could build a second
    // overlay.
    instance_ = t;
    go->SetActive(false);
    return t;
}

void TutorialsButton::Awake() { instance_ = this; }

void TutorialsButton::OnDestroy() {
    // An overlay that registered later keeps its place when an older one is destroyed.
    if (instance_.get() == this) instance_ = nullptr;
}

void TutorialsButton::SetCanvas(Component* camera) {
    if (!canvas) return;
    if (camera) {
        canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(camera);
    } else {
        canvas->SetRenderMode(RenderMode::ScreenSpaceOverlay);
    }
}

void TutorialsButton::DestroyClone() {
    if (currentClone) Object::Destroy(currentClone.get());
    currentClone = nullptr;
}

void TutorialsButton::Frame(RectTransform* target) {
    if (!rectTransform || !target) return;
    Vec3 c[4];
    target->GetWorldCorners(c);
    rectTransform->transform()->SetPosition(target->transform()->position());
    Vec3 lp = rectTransform->transform()->localPosition();
    // SetPosition took over the target's depth as well; z returns to 0 to keep the frame in its
    // parent's plane.
    rectTransform->transform()->SetLocalPosition({lp.x, lp.y, 0.0f});
    const Vec3 scale = rectTransform->transform()->lossyScale();
    // The corners are in world units but the size is local, so the span is divided by the frame's
    // world scale: a target 300 wide under scale 1.5 gives 200. The floor of 1e-6 keeps a zero
    // scale from dividing by zero.
    rectTransform->SetSizeDelta({(c[2].x - c[0].x) / std::max(scale.x, 1e-6f), (c[2].y - c[0].y) / std::max(scale.y, 1e-6f)});
    if (image)
        if (auto* source = target->GetComponent<Image>()) {
            image->SetSprite(source->sprite());
            image->SetPixelsPerUnitMultiplier(source->pixelsPerUnitMultiplier());
        }
}

void TutorialsButton::Highlight(Component* target, std::function<void()> press, std::function<void()> onClick,
                                const std::string& mess) {
    // A copy left by an earlier CloneButton step would otherwise stay beside the new frame.
    DestroyClone();
    gameObject()->SetActive(true);
    Frame(target->GetComponent<RectTransform>());
    const Vec3 at = target->transform()->position();
    SetHand(at);
    // A step without text also has to close the panel that the step before it may have left open.
    if (!mess.empty()) ShowPanel(mess, at);
    else HidePanel();
    if (!button) return;
    button->gameObject()->SetActive(true);
    // The button is reused from step to step; listeners left on it would run the previous step's
    // action too.
    button->onClick.RemoveAllListeners();
    // First the real control's own action, then the step is done.
    button->onClick.AddListener(std::move(press));
    Ref<TutorialsButton> self = this;
    button->onClick.AddListener([self, cb = std::move(onClick)] {
        if (self) {
            // The overlay is hidden before the callback runs, so a callback that opens the next
            // step does not have it hidden again.
            self->HidePanel();
            self->gameObject()->SetActive(false);
        }
        if (cb) cb();
    });
}

void TutorialsButton::ShowButton(Button* target, std::function<void()> onClick, const std::string& mess) {
    if (!target) {
        Log::Warning("TutorialsButton::ShowButton: no target; step skipped");
        if (onClick) onClick();
        return;
    }
    // Held as a Ref because the control may be gone by the time the frame is pressed.
    Ref<Button> real = target;
    Highlight(target, [real] {
        if (real) real->onClick.Invoke();
    }, std::move(onClick), mess);
}

void TutorialsButton::ShowToggle(Toggle* target, std::function<void()> onClick, const std::string& mess) {
    if (!target) {
        Log::Warning("TutorialsButton::ShowToggle: no target; step skipped");
        if (onClick) onClick();
        return;
    }
    Ref<Toggle> real = target;
    Highlight(target, [real] {
        // Sets the toggle on rather than flipping it, so one that is already on stays on.
        if (real) real->SetIsOn(true);
    }, std::move(onClick), mess);
}

void TutorialsButton::CloneButton(Button* target, std::function<void()> onClick, const std::string& mess) {
    if (!target) {
        Log::Warning("TutorialsButton::CloneButton: no target; step skipped");
        if (onClick) onClick();
        return;
    }
    // The copy takes the press in this kind of step; the frame's button stays off until Highlight
    // turns it on again.
    if (button) button->gameObject()->SetActive(false);
    target->gameObject()->SetActive(true);
    gameObject()->SetActive(true);
    if (rectTransform) rectTransform->SetSizeDelta({0, 0});
    DestroyClone();
    GameObject* copy = Object::Instantiate(target->gameObject(), transform());
    copy->transform()->SetPosition(target->transform()->position());
    currentClone = copy;
    const Vec3 at = copy->transform()->position();
    SetHand(at);
    if (!mess.empty()) ShowPanel(mess, at);
    else HidePanel();
    if (auto* b = copy->GetComponent<Button>()) {
        b->SetShortcut(Input::Action::Submit); // Enter and A press the copy as they press the frame
        Ref<TutorialsButton> self = this;
        b->onClick.AddListener([self, cb = std::move(onClick)] {
            if (self) self->HidePanel();
            if (cb) cb();
            if (self) self->gameObject()->SetActive(false);
        });
    }
}

void TutorialsButton::SetHand(const Vec3& position) {
    if (!hand) return;
    hand->transform()->SetAsLastSibling();
    hand->transform()->SetPosition(position);
    Vec3 lp = hand->transform()->localPosition();
    hand->transform()->SetLocalPosition({lp.x, lp.y, 0.0f});
    // The ring sits below right of the point; by the right or bottom edge (a control in a corner)
    // it is mirrored to the other side so none of it leaves the screen.
    Vec2 flip{1.0f, 1.0f};
    if (Transform* parent = hand->transform()->parent())
        if (const auto* root = parent->gameObject()->GetComponent<RectTransform>()) {
            const Rect r = root->rect();
            // lp and r are both in the parent's space, so they compare directly. kHandReach is 75
            // + 65 * 1.2 = 153: with a right edge at 960, x = 850 reaches 1003 and flips, while x
            // = 800 reaches 953 and does not.
            if (lp.x + kHandReach > r.xMax()) flip.x = -1.0f;
            // Down is negative here: with a bottom edge at -540, y = -400 reaches -553 and flips.
            if (lp.y - kHandReach < r.yMin()) flip.y = -1.0f;
        }
    hand->transform()->SetLocalScale({flip.x, flip.y, 1.0f});
}

void TutorialsButton::RotateHand(float angle) {
    if (hand) hand->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, angle));
}

void TutorialsButton::ShowPanel(const std::string& mess, const Vec3& position) {
    if (!notificationPanel) return;
    Ref<TutorialsButton> self = this;
    notificationPanel
        ->Init([self] {
            if (!self) return;
            self->HidePanel();
            self->gameObject()->SetActive(false);
            // The step's own onClick does not run on this path, so onClose is how the owner of the
            // sequence learns that it was cut short.
            if (self->onClose) self->onClose();
        }, mess, position)
        ->Show();
}

void TutorialsButton::HidePanel() {
    if (notificationPanel) notificationPanel->Hide();
}

// The frame's listeners stay attached, harmless while hidden, until Highlight replaces them.
void TutorialsButton::Close() {
    HidePanel();
    DestroyClone();
    gameObject()->SetActive(false);
}
