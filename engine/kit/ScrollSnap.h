#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class RectTransform;
class ScrollRect;
class ToggleGroup;

/// Pages the horizontal ScrollRect on its object panel by panel. Panels are children of the
/// content laid side by side `panelWidth` reference pixels apart (0: the view's width); panel 0 is
/// leftmost. A released drag coasts with the ScrollRect's inertia and, once slower than
/// snapSpeedThreshold, glides to the nearest panel; resting there raises onPanelCentered once.
/// A looping view wraps panels around so it scrolls forever either way. Works in unscaled time.
class ScrollSnap : public Behaviour {
public:
    /// (centred panel, selected panel) once the view comes to rest on a panel. Selected is the
    /// panel the last snap or GoToPanel chose; both are the same index in a settled view.
    Event<int, int> onPanelCentered;

    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    /// Panel pitch in reference pixels; 0 uses the view's width.
    float panelWidth() const { return panelWidth_; }
    void SetPanelWidth(float w);
    /// Reference pixels per second of a drift; positive carries the panels to the left (towards
    /// higher indices). Setting 0 stops the drift and snaps to the nearest panel.
    float driftSpeed() const { return drift_; }
    void SetDriftSpeed(float unitsPerSecond);
    /// Fraction of the drift speed kept after one second (1: a steady drift). A drift slower than
    /// snapSpeedThreshold ends in a snap.
    float decelerationRate() const { return deceleration_; }
    void SetDecelerationRate(float r);
    /// Reference pixels per second below which coasting ends and the snap starts.
    float snapSpeedThreshold() const { return snapThreshold_; }
    void SetSnapSpeedThreshold(float v) { snapThreshold_ = v < 0 ? 0 : v; }
    /// Seconds the glide to a panel roughly takes.
    float snapTime() const { return snapTime_; }
    void SetSnapTime(float s) { snapTime_ = s < 0.01f ? 0.01f : s; }
    /// Page dots: the group's toggles, in child order of its object, stand for the panels; the
    /// centred panel's dot is on and tapping a dot goes to its panel. Null: no dots.
    ToggleGroup* pagination() const;
    void SetPagination(ToggleGroup* group);

    int panelCount() const { return static_cast<int>(panels_.size()); }
    RectTransform* GetPanel(int index) const;
    /// Panel nearest the view's centre right now (-1 without panels).
    int centeredPanel() const;
    int selectedPanel() const { return selected_; }
    /// True while the view rests on a panel.
    bool isSettled() const { return mode_ == Mode::Settled; }

    /// Copies `original` into the content as a new panel and returns the copy.
    GameObject* AddToBack(const GameObject* original);
    GameObject* AddToFront(const GameObject* original);
    GameObject* Add(const GameObject* original, int index);
    /// Makes an existing object a panel at `index` (0..panelCount) and reparents it to the content.
    /// The view keeps showing the panel it showed.
    void AddPanel(RectTransform* panel, int index);
    /// Destroys the panel at `index`; the view stays where it is and snaps to what is there.
    void Remove(int index);
    void RemoveFromFront() { Remove(0); }
    void RemoveFromBack() { Remove(panelCount() - 1); }

    /// Glides to `index` (or jumps, when instant); onPanelCentered follows on arrival.
    void GoToPanel(int index, bool instant = false);
    /// The next / previous panel; a looping view wraps, another stops at its ends.
    void NextPanel();
    void PreviousPanel();

protected:
    void Update() override;
    void LateUpdate() override;

private:
    enum class Mode { Free, Snapping, Settled };
    bool Setup();
    float Pitch() const;
    float ViewWidth() const;
    float Offset() const;
    void SetOffset(float offset);
    /// Unbounded panel slot nearest the view centre (clamped to the panels unless looping).
    int NearestSlot() const;
    int PanelOfSlot(int slot) const;
    float OffsetOfSlot(int slot) const;
    /// Looping: moves the view to the same picture with slot == panel; returns the shown slot.
    int Rebase();
    void SnapTo(int slot);
    void Settle();
    void LayoutPanels();
    void UpdateDots();
    void PollDots();
    /// fn(toggle, dot index) -> keep going.
    template <typename Fn> void ForEachDot(Fn&& fn) const;

    Ref<ScrollRect> scroll_;
    Ref<RectTransform> content_;
    Ref<ToggleGroup> pagination_;
    std::vector<Ref<RectTransform>> panels_;
    bool loop_ = false;
    float panelWidth_ = 0.0f;
    float drift_ = 0.0f;
    float deceleration_ = 1.0f;
    float snapThreshold_ = 100.0f;
    float snapTime_ = 0.12f;
    Mode mode_ = Mode::Free;
    int targetSlot_ = 0;
    float snapVelocity_ = 0.0f;
    int selected_ = -1;
};

} // namespace engine
