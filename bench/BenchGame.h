#pragma once

namespace bench {

/// Registers every scene and template of the game once per process: templates must not be
/// registered twice while cached assets (the outfit catalogue) point at them.
void RegisterGameOnce();

} // namespace bench
