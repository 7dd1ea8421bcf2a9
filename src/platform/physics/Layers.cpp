/*
 * Keeps one process-wide table of layer names and turns names into indices and bit masks. Lookups
 * scan the table, and a layer without a name holds an empty string.
 */
#include "platform/physics/Layers.h"

#include <array>

#include "platform/core/Log.h"

namespace sky {
namespace {

// Built on first use, so it is ready even when called from another static initialiser. Later reads
// and writes take no lock.
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[Layers::kDefault] = "Default";
        n[Layers::kIgnoreRaycast] = "Ignore Raycast";
        n[Layers::kUI] = "UI";
        return n;
    }();
    return names;
}

bool IsBuiltIn(int layer) { return layer == Layers::kDefault || layer == Layers::kIgnoreRaycast || layer == Layers::kUI; }

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers store "", so without this check an empty name would match the first of them.
    if (name.empty()) return -1;
    auto& names = Names();
    // SetName does not reject duplicates; the lowest index wins.
    for (int i = 0; i < kCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[layer];
}

bool Layers::SetName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kCount) {
        Log::Error("Layers: нет слоя с номером " + std::to_string(layer));
        return false;
    }
    if (IsBuiltIn(layer)) {
        Log::Error("Layers: встроенный слой " + std::to_string(layer) + " нельзя переименовать");
        return false;
    }
    // An empty name makes the layer unnamed again.
    Names()[layer] = std::string(name);
    return true;
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Warning("Layers: неизвестный слой \"" + std::string(n) + "\"");
            continue;
        }
        // "Default" and "UI" give 1 | 32 = 33. The index is in 0 to 31 here, so the unsigned shift
        // is well defined.
        mask |= 1u << layer;
    }
    return mask;
}

void Layers::ResetNames() {
    auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (!IsBuiltIn(i)) names[i].clear();
}

}  // namespace sky
