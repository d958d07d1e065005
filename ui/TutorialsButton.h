#pragma once
#include "foundation/Node.h"

#include "engine/core/Ref.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Canvas;
class Component;
class GameObject;
class Image;
class RectTransform;
class Toggle;
} // namespace engine
class NotificationPanel;

/// The tutorial overlay: dims the screen, frames the control to press (or shows a live copy of
/// it), points a hand at it and, with a text, shows the speech panel at its height. Pressing the
/// frame presses the real control and reports the step done. One per scene, made on first use
/// from "UI/TutorialsClick".
class TutorialsButton : public Nimbrel::Node {
public:
    static constexpr const char* kPrefabPath = "UI/TutorialsClick";
    /// How far the hand's ring reaches right of and below the point it shows, in canvas units: its
    /// offset plus its half size at the top of its pulse.
    static constexpr float kHandReach = 75.0f + 65.0f * 1.2f;

    engine::Ref<engine::RectTransform> rectTransform; ///< the highlight frame
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Button> button; ///< the press area over the frame
    engine::Ref<engine::GameObject> currentClone;
    engine::Ref<engine::RectTransform> hand;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<NotificationPanel> notificationPanel;
    /// Run when the player closes the speech panel (the menu aborts its sequence).
    std::function<void()> onClose;

    /// The overlay; made from "UI/TutorialsClick" when missing. None (logged) when that template
    /// is not registered: callers then leave tutorials off.
    static TutorialsButton* Instance();
    /// The overlay of this scene if it was made, without making it.
    static TutorialsButton* Existing();
    void Init() {}

    /// No camera: a screen-space overlay; with one, drawn by that camera in camera space.
    void SetCanvas(engine::Component* camera);
    void ShowButton(engine::Button* target, std::function<void()> onClick, const std::string& mess);
    void ShowToggle(engine::Toggle* target, std::function<void()> onClick, const std::string& mess);
    void CloneButton(engine::Button* target, std::function<void()> onClick, const std::string& mess);
    void ShowPanel(const std::string& mess, const engine::Vec3& position);
    void HidePanel();
    void SetHand(const engine::Vec3& position);
    void RotateHand(float angle);
    /// Hides the panel and the overlay without running anything.
    void Close();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Frame(engine::RectTransform* target);
    /// Frames `target`, points at it and makes the frame run `press` then `onClick`.
    void Highlight(engine::Component* target, std::function<void()> press, std::function<void()> onClick,
                   const std::string& mess);
    void DestroyClone();
    static inline engine::Ref<TutorialsButton> instance_;
};
