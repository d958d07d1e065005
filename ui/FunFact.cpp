/*
 * Puts one fact on a label per enable and stores the next index; with 3 facts a stored 3 wraps to
 * 0.
 */
#include "ui/FunFact.h"

#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"

void FunFact::OnEnable() {
    if (facts.empty()) return;
    int i = engine::Prefs::GetInt(Key, 0);
    if (i < 0 || i >= static_cast<int>(facts.size())) {
        engine::Prefs::SetInt(Key, 0);
        i = 0;
    }
    if (text) text->SetText("FUN FACT: " + facts[static_cast<size_t>(i)]);
    engine::Prefs::SetInt(Key, i + 1);
}
