#pragma once
#include "engine/core/Behaviour.h"

#include <string>

namespace engine {
class Text;
} // namespace engine

/// A card at the top of the screen, above every game canvas, while the saved state is not being
/// written ("Progress is not being saved" and why). It lasts across scene loads, hides itself once
/// writes reach the file again, and the player may dismiss it until the reason changes.
class SaveNotice : public engine::Behaviour {
public:
    static SaveNotice* Create();
    bool isShowing() const;
    /// Hides the card until the store reports another reason.
    void Dismiss();

protected:
    void Update() override;

private:
    engine::Ref<engine::GameObject> card_;
    engine::Ref<engine::Text> detail_;
    std::string shown_;     ///< the reason on the card
    std::string dismissed_; ///< the reason the player dismissed
};
