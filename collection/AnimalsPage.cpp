/*
 * Copies the entry template once per species under the page, hands each copy its species and the
 * shared callback, then calls SortChild.
 */
#include "collection/AnimalsPage.h"

#include "collection/AnimalSelectUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

void AnimalsPage::Init(const std::vector<AnimalData*>& data, const std::function<void(AnimalSelectUI*)>& onSelect) {
    if (!sample) {
        engine::Log::Error("AnimalsPage {}: no entry template", gameObject()->name());
        return;
    }
    for (AnimalData* d : data) {
        engine::GameObject* entry = engine::Object::Instantiate(sample.get(), transform());
        // The template is kept inactive, so a copy has to be switched on.
        entry->SetActive(true);
        if (auto* ui = entry->GetComponent<AnimalSelectUI>()) ui->Init(d, onSelect);
    }
    SortChild();
}
