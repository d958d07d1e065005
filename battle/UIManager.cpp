/*
 * Registers itself as Manager on wake and switches the joystick off at start; ShowJoystick
 * switches it on again.
 */
#include "battle/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Joystick.h"

void UIManager::Awake() { Manager = this; }
void UIManager::Start() {
    if (joystick) joystick->gameObject()->SetActive(false);
}
void UIManager::OnDestroy() {
    // If another instance has registered since, its registration must outlive this one.
    if (Manager.get() == this) Manager = nullptr;
}
void UIManager::ShowWin() {}
void UIManager::ShowFail() {}
void UIManager::ShowTutorials() {}
void UIManager::HideTutorials() {}
void UIManager::ShowTutorialWeapon() {}
void UIManager::HideTutorialWeapon() {}
void UIManager::ShowJoystick() {
    if (joystick) joystick->gameObject()->SetActive(true);
}
void UIManager::HideUIPlay() {}
