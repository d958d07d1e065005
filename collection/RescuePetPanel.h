#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>

namespace engine {
class Button;
class Image;
} // namespace engine
class UIAnimation;
struct AnimalData;

/// The offer to claim a caged animal for a rewarded video ("rescue_pet"). Claim without a ready
/// video does nothing (the panel stays); ignore answers false and leaves closing to the owner of
/// the callback.
class RescuePetPanel : public engine::Behaviour {
public:
    static constexpr const char* kPlacement = "rescue_pet";
    engine::Ref<engine::Button> claim;
    engine::Ref<engine::Button> ignore;
    engine::Ref<engine::Image> image;
    engine::Ref<UIAnimation> uiAnimation;
    std::function<void(bool)> onClaim;

    void Show(std::function<void(bool)> claimCallback, AnimalData* animalData);
    void Hide();
    void OnClaimClicked();
    void OnIgnoreClicked();

protected:
    void Start() override;

private:
    bool wired_ = false;
};
