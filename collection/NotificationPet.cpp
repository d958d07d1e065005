/*
 * Keeps a "new pet" flag in the preferences and switches the badges with it; Hide also clears the
 * flag, so the next enable leaves them alone.
 */
#include "collection/NotificationPet.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"

bool NotificationPet::NewPet() { return engine::Prefs::GetInt(NewPetKey, 0) == 1; }
void NotificationPet::SetNewPet(bool v) { engine::Prefs::SetInt(NewPetKey, v ? 1 : 0); }

void NotificationPet::Show() {
    for (auto& o : all)
        if (o) o->SetActive(true);
}

void NotificationPet::Hide() {
    SetNewPet(false);
    for (auto& o : all)
        if (o) o->SetActive(false);
}

void NotificationPet::OnEnable() {
    if (NewPet()) Show();
}
