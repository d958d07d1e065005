#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine {

class GameObject;

/// Alpha, interactivity and hit-testing for a whole subtree. Groups multiply down the hierarchy
/// until a group that ignores its parents. A disabled group counts as absent.
class CanvasGroup : public UIBehaviour {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    UiRole uiRole() const override { return UiRole::Group; }

    /// Whether the groups on and above `go` let its controls be used.
    static bool AllowsInteraction(const GameObject* go);
    /// Whether the groups on and above `go` let it be hit.
    static bool AllowsRaycasts(const GameObject* go);
    /// Product of the alphas on and above `go`.
    static float EffectiveAlpha(const GameObject* go);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace engine
