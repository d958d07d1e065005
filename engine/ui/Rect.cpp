/*
 * Splits the enumerator's index into column and row: MiddleRight, 5, gives (1, 0.5).
 */
#include "engine/ui/Rect.h"

namespace engine {

Vec2 AnchorFraction(TextAnchor a) {
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

} // namespace engine
