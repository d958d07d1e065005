#pragma once
#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}

/// A label showing the next fun fact each time it is shown; the index persists ("fun_fact").
class FunFact : public engine::Behaviour {
public:
    static constexpr const char* Key = "fun_fact";
    engine::Ref<engine::Text> text;
    std::vector<std::string> facts;

protected:
    void OnEnable() override;
};
