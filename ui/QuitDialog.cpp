/*
 * Asks for confirmation before the application quits, opening on an unclaimed Cancel press and
 * closing through the stay button.
 */
#include "ui/QuitDialog.h"

#include "ui/MenuController.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

using namespace engine;

bool QuitDialog::isOpen() const { return panel && panel->activeSelf(); }

void QuitDialog::Start() {
    if (panel) panel->SetActive(false);
    Ref<QuitDialog> self = this;
    if (quitButton) quitButton->onClick.AddListener([self] {
        // A click that arrives while the panel is hidden must not end the run.
        if (!self || !self->isOpen()) return;
        Log::Info("menu: the player quits");
        Application::Quit();
    });
    if (stayButton) stayButton->onClick.AddListener([self] {
        if (self) self->Close();
    });
}

void QuitDialog::Open() {
    if (panel) panel->SetActive(true);
}

void QuitDialog::Close() {
    if (panel) panel->SetActive(false);
}

void QuitDialog::LateUpdate() {
    // Polled in LateUpdate, after the buttons have had their Update, so the Cancel press that
    // closes the dialog through a button does not reopen it.
    if (isOpen() || !Input::GetButtonDownUnused(Input::Action::Cancel)) return;
    const MenuController* menu = MenuController::Manager.get();
    if (menu && menu->isHiding()) return;
    // An unset probe skips this test and lets the dialog open.
    if (menuProbe && !(menuProbe->isActiveAndEnabled() && menuProbe->ReachableAtCentre())) return;
    Open();
}
