#pragma once
#include "engine/ui/Shadow.h"

namespace engine {

/// An outline around the object's graphic. Text gets a true outline effectDistance.x reference
/// pixels wide (rasterised outline glyphs); other graphics get four offset copies (±x, ±y).
class Outline : public Shadow {
public:
    Outline();
    bool isOutline() const override { return true; }
};

} // namespace engine
