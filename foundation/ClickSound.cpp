/*
 * Connects the button's click event to the sound table's click entry: the listener goes on at
 * start and comes off on destruction, and every click looks the table up again through the sound
 * manager.
 */
#include "foundation/ClickSound.h"

#include "foundation/SoundEx.h"
#include "foundation/SoundManager.h"

#include "engine/ui/Button.h"

void ClickSound::Start() {
    if (!autoInit) return;
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener(engine::Delegate<void()>::Bind(this, &ClickSound::Click));
    else engine::Log::Warning("ClickSound on \"{}\" has no button", gameObject()->name());
}

void ClickSound::OnDestroy() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.RemoveListener(engine::Delegate<void()>::Bind(this, &ClickSound::Click));
}

void ClickSound::Click() {
    Ostra::Common::SoundManager* manager = Ostra::Common::SoundManager::Instance();
    // Without a manager the click is dropped; without a table Play is still called, with null.
    if (!manager) return;
    Ostra::Common::SoundTable* table = manager->SoundTable();
    SoundEx::Play(table ? table->click : nullptr, 1.0f);
}
