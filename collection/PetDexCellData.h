#pragma once
#include "engine/ui/Sprite.h"

#include <array>
#include <string>

/// One entry of a pet book row.
struct PetDexItemViewData {
    /// False for the empty places of a last row that is not full: they are hidden.
    bool present = false;
    bool isSelected = false;
    bool isUnlocked = false;
    bool isMergePet = false;
    engine::SpritePtr petImage;
    engine::SpritePtr mergePet1;
    engine::SpritePtr mergePet2;
    /// The species' levelRequire + 1: the level number the player sees.
    int levelRequire = 1;
    std::string name;
};

/// One row of the pet book: three entries, collapsed (380) or expanded (760) to show the selected
/// entry's detail.
struct PetDexCellData {
    static constexpr int kPerRow = 3;
    bool isExpanded = false;
    float collapsedSize = 380.0f;
    float expandedSize = 760.0f;
    /// False: the row changes height at once.
    bool animate = true;
    float tweenTimeExpand = 0.3f;
    float tweenTimeCollapse = 0.3f;
    std::array<PetDexItemViewData, kPerRow> itemViewDatas{};

    float Size() const { return isExpanded ? expandedSize : collapsedSize; }
    float SizeDifference() const { return expandedSize - collapsedSize; }
    /// The selected entry, or -1.
    int Selected() const {
        for (int i = 0; i < kPerRow; ++i)
            if (itemViewDatas[static_cast<size_t>(i)].isSelected) return i;
        return -1;
    }
};
