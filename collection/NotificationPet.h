#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class GameObject;
}

/// Badges on the menu buttons that lead to a newly gained animal: shown when enabled while
/// "new_pet_key" is 1, hidden (and the key cleared) when the decorated button is pressed.
class NotificationPet : public engine::Behaviour {
public:
    static constexpr const char* NewPetKey = "new_pet_key";
    std::vector<engine::Ref<engine::GameObject>> all;

    static bool NewPet();
    static void SetNewPet(bool v);
    void Show();
    void Hide();

protected:
    void OnEnable() override;
};
