/*
 * Keeps one process-wide table of layer names and converts between names, indices and bit masks.
 * Lookups and renames go through Names(), which starts from the presets; kPresets itself also
 * decides which layers refuse a new name.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"

#include <array>

namespace engine {

namespace {
// Entries past the listed ones are empty views, so layers 12 to 31 have no preset.
constexpr std::array<std::string_view, LayerMask::kCount> kPresets = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Player", "IdleEntity",
    "PreventPassing", "3DUI"};

std::array<std::string, LayerMask::kCount>& Names() {
    // Built on the first call.
    static std::array<std::string, LayerMask::kCount> names = [] {
        std::array<std::string, LayerMask::kCount> n;
        for (int i = 0; i < LayerMask::kCount; ++i) n[i] = std::string(kPresets[i]);
        return n;
    }();
    return names;
}

// LayerToName returns a reference, so its fallback must outlive the call.
const std::string kEmpty;
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this test an empty name would match the first unnamed layer.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return kEmpty;
    return Names()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Warning("LayerMask::GetMask: no layer named \"{}\"", n);
            continue;
        }
        // Layers 0 and 8 give 1 | 256 = 257; the unsigned 1 keeps the shift to bit 31 well
        // defined.
        mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kCount) {
        Log::Error("LayerMask::SetLayerName: layer {} is out of range [0, 31]", layer);
        return false;
    }
    if (!kPresets[layer].empty()) {
        Log::Error("LayerMask::SetLayerName: layer {} is the preset \"{}\" and keeps its name", layer, kPresets[layer]);
        return false;
    }
    int existing = NameToLayer(name);
    // Giving a layer the name it already has is allowed.
    if (existing >= 0 && existing != layer) {
        Log::Error("LayerMask::SetLayerName: \"{}\" already names layer {}", name, existing);
        return false;
    }
    Names()[layer] = std::string(name);
    return true;
}

void LayerMask::ResetNames() {
    for (int i = 0; i < kCount; ++i) Names()[i] = std::string(kPresets[i]);
}

} // namespace engine
