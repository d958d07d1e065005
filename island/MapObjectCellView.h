#pragma once
#include "foundation/Node.h"

#include <string>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine
class MapObjectData;

/// One map object in the build screen: what its next step costs, how long its build still takes,
/// or how many animals it waits for.
class MapObjectCellView : public Nimbrel::Node {
public:
    /// What the cell shows (one state at a time).
    enum class View { Done, Locked, Free, LevelUp, LevelUpGray, Waiting };

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Button> buttonLevelUpByCoin;
    engine::Ref<engine::Text> buttonLevelUpByCoinText;
    engine::Ref<engine::GameObject> buttonLevelUpByCoinGray;
    engine::Ref<engine::Text> buttonLevelUpByCoinGrayText;
    engine::Ref<engine::Button> buttonUnlockFree;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Text> coinGrayText;
    engine::Ref<engine::Button> buttonSkipWaiting;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Text> lockText;
    engine::Ref<engine::GameObject> petOwn;
    engine::Ref<engine::Text> petOwnText;
    engine::Ref<engine::Text> additionPointText;
    MapObjectData* data = nullptr;

    /// Sets the icon of a level (the scene's icon lookup).
    static inline void (*setIcon)(engine::Image* image, const std::string& sprite) = nullptr;
    /// Called after every purchase or skip made from a cell (the screen refreshes its lists).
    static inline void (*onChanged)() = nullptr;

    /// The state the cell shows for `data` with these counts.
    static View ViewFor(const MapObjectData& data, int ownedAnimals, int coins);
    void SetData(MapObjectData* d);
    void RefreshCellView();
    View view() const { return view_; }

    void OnButtonLevelUpByCoinClicked();
    void OnButtonUnlockFreeClicked();
    void OnButtonSkipWaitingClicked();

protected:
    void Awake() override;

private:
    View view_ = View::Done;
    bool wired_ = false;
};
