#pragma once
#include <string>

namespace engine {
class RectTransform;
}

namespace content {

/// The bot's visits to the pet screen between fights: on every third menu while animals are owned
/// it opens the screen, picks the next companion on the pet list's open page and, when it can pay
/// for a merge whose hybrid it lacks, picks the pair in the lab, merges and claims; then closes.
/// Every step is one tap on a real control.
class AutoCollector {
public:
    /// Plans a visit for the menu before fight number `fight` (counted from 0 in this run).
    void OnMenu(int fight);
    /// The control to tap next, or null when no visit is under way.
    const engine::RectTransform* NextTap();
    bool busy() const { return stage_ != Stage::None; }
    /// Species owned now, over every table.
    static int OwnedCount();

private:
    enum class Stage { None, Open, ChoosePet, OpenLab, PickOne, PickTwo, Merge, WaitClaim, Close };
    Stage stage_ = Stage::None;
    std::string partOne_;
    std::string partTwo_;
    int waited_ = 0;
};

} // namespace content
