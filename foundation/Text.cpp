/*
 * Fills a label from a stored template: SetText keeps it in `parameter`, and SetData fills a copy
 * and shows that, so the template can be filled again.
 */
#include "foundation/Text.h"

#include "engine/ui/Text.h"

namespace Nimbrel {

namespace {
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so replacing "a" by "aa" in "ba" gives "baa" and
    // stops. `from` must not be empty.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

template <typename Values, typename Show> std::string Fill(std::string text, const Values& values, Show show) {
    for (size_t i = 0; i < values.size(); ++i)
        ReplaceAll(text, "{" + std::to_string(i) + "}", show(values[i]));
    return text;
}
} // namespace

void Text::SetValue(std::string_view value) {
    if (auto* t = GetComponent<engine::Text>()) t->SetText(value);
}

std::string Text::GetValue() {
    auto* t = GetComponent<engine::Text>();
    return t ? t->text() : std::string();
}

void Text::SetText(std::string_view text) {
    parameter = text;
    SetValue(parameter);
}

// After SetData this is the filled text; the template stays in `parameter`.
std::string Text::GetText() { return GetValue(); }

void Text::SetData(const std::vector<int>& parameters) {
    SetValue(Fill(parameter, parameters, [](int v) { return std::to_string(v); }));
}

void Text::SetData(const std::vector<std::string>& parameters) {
    SetValue(Fill(parameter, parameters, [](const std::string& v) { return v; }));
}

} // namespace Nimbrel
