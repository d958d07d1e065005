/*
 * Replaces the effect settings inherited from Shadow with opaque black at distance (3, -3).
 */
#include "engine/ui/Outline.h"

namespace engine {

Outline::Outline() {
    SetEffectColor({0, 0, 0, 1});
    SetEffectDistance({3, -3});
}

} // namespace engine
