#pragma once
#include "foundation/Node.h"

#include "engine/core/Routine.h"

class SpecialOfferPanel;

/// Starts the island's managers in order and finds free ground for animals and tombs.
class IdleMapController : public Nimbrel::Node {
public:
    static inline engine::Ref<IdleMapController> instance;
    /// Free ground is drawn in [-kSpan, kSpan] on x and z.
    static constexpr float kSpan = 9.0f;
    /// Animals walk inside this radius (the grass).
    static constexpr float kRoamRadius = 12.0f;
    /// Draws before the free-ground search gives up (a full island).
    static constexpr int kMaxDraws = 2000;
    /// Seconds after the island starts that the gifts come, once a run, if the food stock is
    /// below kOfferFood.
    static constexpr float kOfferDelay = 1.5f;
    static constexpr int kOfferFood = 20;

    /// Made on first use ("UI/Special Offer").
    engine::Ref<SpecialOfferPanel> specialOfferPanel;

    /// A point on the ground where a sphere of radius 1 meets no island entity nor obstacle; after
    /// kMaxDraws refused draws, the last draw (logged).
    engine::Vec3 GetFreePosition() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static engine::Routine OfferGifts(engine::Ref<IdleMapController> self);
};
