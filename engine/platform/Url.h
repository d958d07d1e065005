#pragma once
#include <string>

namespace engine {

/// Opens a web page or store link in the system's browser or store app. Only with a window (SDL
/// video running); headless runs log the address instead. False when the address is empty or the
/// system refused it (logged).
bool OpenURL(const std::string& url);

} // namespace engine
