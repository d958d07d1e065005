#pragma once

namespace engine {

class RectTransform;

/// Runs the layout controllers of a subtree and answers layout sizes of one object.
class LayoutRebuilder {
public:
    /// Every LayoutGroup and ContentSizeFitter below (and on) `root`.
    static void Rebuild(RectTransform* root);
    /// The object's layout sizes along an axis: the highest-priority value each of its components
    /// reports (the largest on a tie); 0 for min and preferred and 0 for flexible when none does.
    /// Preferred is never below min.
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    /// All three in one pass over the components.
    static Sizes GetSizes(const RectTransform* rt, int axis);
    static float GetMinSize(const RectTransform* rt, int axis);
    static float GetPreferredSize(const RectTransform* rt, int axis);
    static float GetFlexibleSize(const RectTransform* rt, int axis);
    /// A LayoutElement with ignoreLayout on the object.
    static bool IgnoresLayout(const RectTransform* rt);
};

} // namespace engine
