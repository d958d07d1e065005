#pragma once
#include "foundation/Node.h"

#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

/// The island's hunger: a fill of hunger ÷ maximum and "7/20" (hunger rounded up).
class HungerBar : public Nimbrel::Node {
public:
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Text> hungerBarText;

    static std::string Label(float hunger, float maximum);
    void Refresh();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
