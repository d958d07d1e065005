/*
 * Passes an address to SDL after two early exits.
 */
#include "engine/platform/Url.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace engine {

bool OpenURL(const std::string& url) {
    if (url.empty()) {
        Log::Warning("OpenURL: no address");
        return false;
    }
    // The result is the mask of running subsystems, so 0 means video is down; this path still
    // reports success.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::Info("OpenURL (no window): {}", url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("OpenURL: {} could not be opened: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine
