#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Text;

/// A small panel in the top-left corner with the frame time, frames a second, draw calls and
/// triangles of the last frame (scene and UI) and the resident size, refreshed four times a second.
/// It lives on a canvas above every other one and outlives scene loads; F3 shows or hides it once
/// installed (`--stats`: the game makes it only when asked, so a recorded run replays headless).
/// Only in a window: headless runs draw nothing.
class StatsOverlay : public Behaviour {
public:
    /// Creates the overlay once (later calls only set its visibility); null headless.
    static StatsOverlay* Install(bool visible);
    static StatsOverlay* Get();
    bool visible() const;
    void SetVisible(bool visible);
    /// The panel's text as it was last refreshed.
    const char* text() const { return buffer_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();
    Ref<GameObject> panel_;
    Ref<Text> label_;
    float elapsed_ = 0.0f;
    int frames_ = 0;
    char buffer_[160] = {};
};

} // namespace engine
