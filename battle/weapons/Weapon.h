#pragma once
#include "foundation/Entity.h"

namespace Nimbrel::Scripts::Application::Data {
class WeaponData;
}

namespace Assets::Nimbrel::Scripts::Application::Entities::Weapon {

/// A held weapon model under the hero's weapon root; one per catalogue entry, shown while chosen.
class Weapon : public ::Nimbrel::Scripts::Application::Entity {
public:
    /// The catalogue record (lives for the run).
    ::Nimbrel::Scripts::Application::Data::WeaponData* data = nullptr;
};

} // namespace Assets::Nimbrel::Scripts::Application::Entities::Weapon
