#pragma once

namespace content {

/// Registers every scene of the game with the scene manager ("Startup", then the game's own).
void RegisterGameScenes();

/// The start-up scene: the advertising front and the service bootstrap, which loads "Gameplay".
void BuildStartupScene();

} // namespace content
