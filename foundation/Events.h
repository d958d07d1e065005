/*
 * Provides a publish and subscribe event whose callback list is never changed in place, and a set
 * of static events built from it. Subscribing and unsubscribing copy the current list, edit the
 * copy and swap it in through Publish; raising loads whichever list is current and walks it
 * without a lock. The static On... functions are thin wrappers that raise the matching event,
 * while subscribers use the event objects directly.
 */
#pragma once
#include "engine/core/AtomicSharedPtr.h"
#include "engine/core/Event.h"
#include "foundation/Node.h"
#include "engine/core/MathTypes.h"

#include <memory>
#include <vector>

// Pointers are all the events carry, so declarations are enough. These two types are global while
// WeaponData sits in a nested namespace; declaring one in the wrong namespace would name a
// different type.
class MapObjectData;
class FoodData;
namespace Nimbrel::Scripts::Application::Data {
class WeaponData;
}

namespace Nimbrel {

/// One notification of the bus. Subscribing publishes a new callback list with a compare-and-swap,
/// so it is safe from any thread; raising reads one snapshot and calls it in subscription order.
/// Callbacks bound to a destroyed component are skipped.
template <typename... A> class BusEvent {
public:
    using Callback = engine::Delegate<void(A...)>;
    using List = std::vector<Callback>;

    void Subscribe(const Callback& cb) {
        // An empty callback never enters the list, so Raise has no need to test for one.
        if (!cb) return;
        Publish([&](List& l) { l.push_back(cb); });
    }
    /// Removes the latest equal subscription; nothing when none is subscribed.
    void Unsubscribe(const Callback& cb) {
        // A copy is published even when nothing matches; the contents are then the same as before.
        Publish([&](List& l) {
            // Walks from the end so that the newest match goes first: [a, b, a] without a becomes
            // [a, b]. The decrement inside the condition lets the unsigned index reach 0 and stop
            // there.
            for (size_t i = l.size(); i-- > 0;)
                if (l[i] == cb) {
                    l.erase(l.begin() + static_cast<long>(i));
                    return;
                }
        });
    }
    void Raise(A... args) const {
        // The shared pointer keeps this list alive for the whole loop. A callback may therefore
        // subscribe or unsubscribe, but the change shows only from the next raise; one removed
        // during this raise can still be called by it.
        std::shared_ptr<const List> snapshot = list_.load();
        if (!snapshot || snapshot->empty()) return;
        // Liveness is tested just before each call, so a component destroyed by an earlier
        // callback of the same raise is skipped too.
        for (const Callback& cb : *snapshot)
            if (cb.IsAlive()) cb(args...);
    }
    // Counts entries whose component has been destroyed as well, because nothing prunes them from
    // the list.
    size_t Count() const {
        auto s = list_.load();
        return s ? s->size() : 0;
    }
    void Clear() { list_.store(nullptr); }

private:
    // The edit can run more than once, each time on a fresh copy, so it must change nothing but
    // the list it is given.
    template <typename Edit> void Publish(Edit edit) {
        std::shared_ptr<const List> seen = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(seen ? *seen : List{});
            edit(*next);
            std::shared_ptr<const List> desired = std::move(next);
            // A failed swap reloads seen with the current list, so the next turn applies the edit
            // on top of the other thread's change instead of losing it. The weak form may also
            // fail for no reason, which costs one more turn.
            if (list_.compare_exchange_weak(seen, desired)) return;
        }
    }
    engine::AtomicSharedPtr<const List> list_;
};

/// The game's static bus of 21 notifications (a Node used only through its static members).
class Events : public Node {
public:
    using WeaponData = Nimbrel::Scripts::Application::Data::WeaponData;

    static BusEvent<> ButtonDown;
    static BusEvent<> ButtonUp;
    static BusEvent<> ButtonClicked;
    static BusEvent<> PointerDown;
    static BusEvent<engine::Vec2> PointerDownPosition; ///< no raise operation
    static BusEvent<> PointerUp;
    static BusEvent<engine::Vec2> PointerMove; ///< pointer delta
    static BusEvent<> ApplicationStarted;
    static BusEvent<MapObjectData*> CountdownChangeValue;
    static BusEvent<MapObjectData*> CountdownComplete;
    static BusEvent<> MapObjectUnlocked;
    static BusEvent<> HungerPointChanged;
    static BusEvent<> FoodChanged;
    static BusEvent<FoodData*> FoodBought;
    static BusEvent<WeaponData*> WeaponSelected; ///< null: no weapon
    static BusEvent<WeaponData*> UnlockWeapon;
    static BusEvent<> FightStarted;
    static BusEvent<> OutfitChanged;
    static BusEvent<> NewAnimalUnlocked;
    static BusEvent<> CharacterStatsChanged;
    static BusEvent<> PetChanged;

    static void OnButtonDown() { ButtonDown.Raise(); }
    static void OnButtonUp() { ButtonUp.Raise(); }
    static void OnButtonClicked() { ButtonClicked.Raise(); }
    static void OnPointerDown() { PointerDown.Raise(); }
    static void OnPointerUp() { PointerUp.Raise(); }
    static void OnPointerMove(engine::Vec2 delta) { PointerMove.Raise(delta); }
    static void OnApplicationStarted() { ApplicationStarted.Raise(); }
    static void OnCountdownChangeValue(MapObjectData* data) { CountdownChangeValue.Raise(data); }
    static void OnCountdownComplete(MapObjectData* data) { CountdownComplete.Raise(data); }
    static void OnMapObjectUnlocked() { MapObjectUnlocked.Raise(); }
    static void OnHungerPointChanged() { HungerPointChanged.Raise(); }
    static void OnFoodChanged() { FoodChanged.Raise(); }
    static void OnFoodBought(FoodData* data) { FoodBought.Raise(data); }
    static void OnWeaponSelected(WeaponData* data) { WeaponSelected.Raise(data); }
    static void OnUnlockWeapon(WeaponData* data) { UnlockWeapon.Raise(data); }
    static void OnFightStarted() { FightStarted.Raise(); }
    static void OnOutfitChanged() { OutfitChanged.Raise(); }
    static void OnNewAnimalUnlocked() { NewAnimalUnlocked.Raise(); }
    static void OnCharacterStatsChanged() { CharacterStatsChanged.Raise(); }
    static void OnPetChanged() { PetChanged.Raise(); }

    /// Empties every list (tests).
    static void ClearAll();
};

} // namespace Nimbrel
