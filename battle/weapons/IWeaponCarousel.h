#pragma once
#include "engine/core/Ref.h"
#include "foundation/Node.h"

class Character;
namespace Nimbrel::Scripts::Application::Data {
class WeaponData;
}

/// The fight's weapon carousel as the hero's weapon holder sees it. The carousel (ui/) implements
/// it and sets Current when it wakes, so the holder tells it about the hero and spent weapons
/// without including the screens.
class IWeaponCarousel : public Nimbrel::Node {
public:
    static inline engine::Ref<IWeaponCarousel> Current;

    /// The hero whose canMove the carousel waits for.
    virtual void SetCharacter(Character* hero) = 0;
    /// Drops the weapon's panel; nothing when it has none.
    virtual void RemoveWeapon(Nimbrel::Scripts::Application::Data::WeaponData* data) = 0;
};
