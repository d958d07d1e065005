/*
 * Sorts the enabled UI components of one object into typed slots in a single pass, so that a
 * canvas walk need not search for them.
 */
#include "engine/ui/UiNodeParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"

namespace engine {

UiNodeParts UiNodeParts::Of(const RectTransform* rt) {
    UiNodeParts n;
    n.rect = const_cast<RectTransform*>(rt);
    for (UIBehaviour* ui : rt->uiBehaviours()) {
        if (!ui->enabled() || ui->IsDestroyPending()) continue;
        switch (ui->uiRole()) {
        case UiRole::Graphic:
            // Graphics past the fourth are dropped without a message.
            if (n.graphicCount < kMaxGraphics) n.graphics[n.graphicCount++] = static_cast<Graphic*>(ui);
            break;
        // Single slots keep the last match: with two enabled groups on one object, the later in
        // the list wins.
        case UiRole::Group: n.group = static_cast<CanvasGroup*>(ui); break;
        case UiRole::Mask: n.mask = static_cast<RectMask2D*>(ui); break;
        case UiRole::Canvas: n.canvas = static_cast<Canvas*>(ui); break;
        case UiRole::Effect: {
            auto* s = static_cast<const Shadow*>(ui);
            (s->isOutline() ? n.outline : n.shadow) = s;
            break;
        }
        default: break;
        }
    }
    return n;
}

} // namespace engine
