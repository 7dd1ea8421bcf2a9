#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace sky {

// The 32 object layers (GameObject::layer). Names are process-wide, like project
// settings: 0 "Default", 2 "Ignore Raycast" and 5 "UI" are built in; the game names
// the others at start-up with SetName.
class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;

    static constexpr uint32_t Mask(int layer) { return layer >= 0 && layer < kCount ? 1u << layer : 0u; }
    // -1 when no layer carries the name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Names a free layer; built-in layers and out-of-range indices are refused with a log line.
    static bool SetName(int layer, std::string_view name);
    // The mask of the named layers; unknown names are logged and left out.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static uint32_t GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
    // Back to the built-in names only (tests).
    static void ResetNames();
};

}  // namespace sky
