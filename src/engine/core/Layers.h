#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int LayerCount = 32;

// The 32 named layers of the project and masks over them. Unnamed layers have an empty name.
class LayerMask {
public:
    static int NameToLayer(std::string_view name); // -1 when no layer has that name
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<std::string_view> names);
    static void SetLayerName(int layer, std::string name);
    // Names the engine's own layers (Default, Ignore Raycast, UI) and clears the rest.
    static void ResetToBuiltins();

    static constexpr int Bit(int layer) { return static_cast<int>(1u << (static_cast<unsigned>(layer) % 32u)); }
    static constexpr bool Contains(int mask, int layer) { return (mask & Bit(layer)) != 0; }
    static constexpr int Everything = -1;
    static constexpr int Nothing = 0;
};

} // namespace engine
