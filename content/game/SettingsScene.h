#pragma once

namespace engine {
class RectTransform;
} // namespace engine

namespace content {

/// The sound, music, vibration and aim-assist rows (a label on the left, a saved toggle on the right) on a
/// card, the first row's centre at `topY` and each next `pitch` lower; the settings scene and the
/// pause panel share them. `fontSize` is the labels'.
void AddSettingToggles(engine::RectTransform* card, float topY, float pitch, float labelX, float toggleX,
                       int fontSize, float rowHeight);

/// Scene "Settings": the sound, music and vibration toggles; their choices persist across restarts.
void BuildSettingsScene();

} // namespace content
