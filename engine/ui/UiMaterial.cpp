/*
 * Hands out two shared, immutable materials that are built on first use.
 */
#include "engine/ui/UiMaterial.h"

namespace engine {

const UiMaterial* UiMaterial::Default() {
    static const UiMaterial m{false};
    return &m;
}

const UiMaterial* UiMaterial::Grayscale() {
    static const UiMaterial m{true};
    return &m;
}

} // namespace engine
