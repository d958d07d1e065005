#pragma once

namespace engine {

/// How a UI graphic is shaded. The default draws colours as they are; Grayscale() draws the
/// luminance (disabled buttons, locked items).
struct UiMaterial {
    bool grayscale = false;

    static const UiMaterial* Default();
    static const UiMaterial* Grayscale();
};

} // namespace engine
