#pragma once
#include "foundation/Node.h"

#include <string>
#include <string_view>
#include <vector>

namespace Nimbrel {

/// A label filled from a template: "{0}/{1}" with 7 and 20 shows "7/20". The engine's UI text
/// carries both plain and rich text, so it is the one label written.
class Text : public Node {
public:
    /// The template.
    std::string parameter;

    virtual void SetValue(std::string_view value);
    /// Empty without a label.
    virtual std::string GetValue();
    /// Stores the template and shows it unchanged.
    virtual void SetText(std::string_view parameter);
    virtual std::string GetText();

    /// Replaces "{i}" with the i-th value; placeholders without a value stay as they are.
    void SetData(const std::vector<int>& parameters);
    void SetData(const std::vector<std::string>& parameters);
};

} // namespace Nimbrel
