#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// The 32 named layers and masks built from their names. A mask has bit `1 << layer` set for each
/// layer it holds. The game's layers sit at fixed indices:
///   0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI",
///   8 "Player", 9 "IdleEntity", 10 "PreventPassing", 11 "3DUI".
/// Other indices are free for SetLayerName.
struct LayerMask {
    static constexpr int kCount = 32;
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int Player = 8;
    static constexpr int IdleEntity = 9;
    static constexpr int PreventPassing = 10;
    static constexpr int UI3D = 11;

    int value = 0;

    LayerMask() = default;
    LayerMask(int mask) : value(mask) {}
    operator int() const { return value; }
    bool Contains(int layer) const { return layer >= 0 && layer < kCount && (value >> layer & 1) != 0; }

    /// Index of a named layer, or -1.
    static int NameToLayer(std::string_view name);
    /// Name of a layer ("" when unnamed or out of range).
    static const std::string& LayerToName(int layer);
    /// Mask of the named layers; unknown names are logged and skipped.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <typename... Names> static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
    /// Names a free layer. The preset layers above cannot be renamed; a name may be used once.
    static bool SetLayerName(int layer, std::string_view name);
    /// Back to the preset names only.
    static void ResetNames();
};

} // namespace engine
