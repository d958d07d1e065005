#pragma once
#include "progression/OutfitCollection.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

/// The offer of a new outfit when the outfit bar fills: the outfit turning on a stage drawn into
/// the popup (its model on the "3DUI" layer), unlocked by a rewarded video ("Unlock Outfit").
class NewOutfitPopup : public engine::Behaviour {
public:
    using OutfitData = Nimbrel::Scripts::Application::Data::OutfitData;
    static constexpr const char* kPlacement = "Unlock Outfit";
    static constexpr int kPreviewLayer = 11; ///< "3DUI"

    /// Where the preview model stands (a stage the popup's camera films).
    engine::Ref<engine::Transform> outfitTransform;
    /// Shown with the popup: the stage and its camera.
    engine::Ref<engine::GameObject> stage;
    const OutfitData* data = nullptr;

    /// Offers `data`: replaces any earlier preview model and opens the popup.
    void Show(const OutfitData* data);
    /// With a video ready, plays it; its reward unlocks and wears the outfit and closes the popup.
    void Claim();
    void Hide();
    /// Shows the next outfit to offer; false (nothing shown) when every outfit is owned.
    bool OfferNext();
    engine::GameObject* model() const { return model_.get(); }

protected:
    void OnDestroy() override;

private:
    void DestroyModel();
    engine::Ref<engine::GameObject> model_;
};
