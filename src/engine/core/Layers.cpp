/*
 * Keeps one process-wide table of layer names that lookups by name, lookups by number and mask
 * building all read. The table starts with three built-in names and changes through SetLayerName
 * and ResetToBuiltins.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {

namespace {

std::array<std::string, LayerCount> Builtins() {
    std::array<std::string, LayerCount> builtins;
    builtins[0] = "Default";
    builtins[2] = "Ignore Raycast";
    builtins[5] = "UI";
    return builtins;
}

// Built on the first call, so other static initializers can already use it.
std::array<std::string, LayerCount>& Names() {
    static std::array<std::string, LayerCount> names = Builtins();
    return names;
}

} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match one of
    // them, layer 1 in the built-in table.
    if (name.empty()) {
        return -1;
    }
    const auto& names = Names();
    for (int layer = 0; layer < LayerCount; ++layer) {
        if (names[static_cast<std::size_t>(layer)] == name) {
            return layer;
        }
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < LayerCount ? Names()[static_cast<std::size_t>(layer)] : std::string{};
}

// Names that match no layer add nothing. With the built-in table, "Default" and "UI" give 1 | 32 =
// 33.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto name : names) {
        if (const int layer = NameToLayer(name); layer >= 0) {
            mask |= Bit(layer);
        }
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < LayerCount) {
        Names()[static_cast<std::size_t>(layer)] = std::move(name);
    }
}

void LayerMask::ResetToBuiltins() {
    Names() = Builtins();
}

} // namespace engine
