#pragma once

namespace engine {

/// The toolkit's showcase, scene "UiDemo": a shop panel with buttons (one locked, grayscale), a
/// toggle group, an animated XP bar and cooldown ring, a paged horizontal scroll view of cards, a
/// rich-text label with the coin icon and a joystick, in the game's look. Works with mouse, touch
/// and keys (WASD / arrows drive the stick).
class UiDemoScene {
public:
    static constexpr const char* kName = "UiDemo";
    static void Register();
};

} // namespace engine
