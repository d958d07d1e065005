/*
 * Dresses one step of a level strip: Init turns the flags into Paint calls, and Paint shows an
 * icon on an open step or swaps it for disc and tick on a finished one.
 */
#include "ui/LevelStepUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

using namespace engine;

void LevelStepUI::Paint(bool haveDone, const SpritePtr& icon) {
    if (haveDone) {
        PaintDone();
        if (check) check->SetActive(true);
        if (image) image->gameObject()->SetActive(false);
        return;
    }
    // An open step leaves disc and tick as they are.
    if (!image) return;
    image->gameObject()->SetActive(true);
    image->SetSprite(icon);
}

void LevelStepUI::Init(bool haveBoss, bool havePet, bool haveDone, bool haveChest) {
    if (haveBoss) Paint(haveDone, boss);
    if (havePet) Paint(haveDone, pet);
    if (haveChest) Paint(haveDone, chest);
    // A finished plain step gets the finished disc but no tick.
    if (haveDone) {
        // After a Paint call this repeats the same result.
        PaintDone();
        if (image) image->gameObject()->SetActive(false);
    }
}

void LevelStepUI::PaintDone() {
    if (!mainImage) return;
    mainImage->SetSprite(main);
    mainImage->SetColor(doneColor);
}

void LevelStepUI::MarkCurrent(bool isCurrent) {
    if (current) current->SetActive(isCurrent);
}
