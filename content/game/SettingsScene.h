#pragma once

namespace content {

/// Scene "Settings": the sound, music and vibration toggles; their choices persist across restarts.
void BuildSettingsScene();

} // namespace content
