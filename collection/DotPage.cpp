/*
 * Keeps one image per page, copied from a template; a dot's position in the vector is the page
 * index ChangePage compares with.
 */
#include "collection/DotPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

void DotPage::Clean() {
    for (auto& d : dots)
        if (d) engine::Object::Destroy(d->gameObject());
    // Without this, new dots would be appended after dead entries and their indexes would no
    // longer match the pages.
    dots.clear();
}

void DotPage::Add() {
    if (!image) {
        engine::Log::Warning("DotPage {}: no dot template", gameObject()->name());
        return;
    }
    engine::GameObject* dot = engine::Object::Instantiate(image.get(), transform());
    dot->SetActive(true);
    dots.emplace_back(dot->GetComponent<engine::Image>());
}

void DotPage::ChangePage(int index) {
    for (size_t i = 0; i < dots.size(); ++i) {
        engine::Image* d = dots[i].get();
        if (!d) continue;
        const bool on = static_cast<int>(i) == index;
        d->SetColor(on ? choose : unChoose);
        // A null sprite leaves the dot's picture as it is, and only the colour changes.
        if (const engine::SpritePtr& s = on ? spriteChoose : spriteUnChoose) d->SetSprite(s);
    }
}
