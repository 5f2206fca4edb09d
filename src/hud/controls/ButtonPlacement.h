#pragma once

#include <cstdint>

struct ButtonMap;

namespace engine {
class UIWidget;
}

namespace Module::UI {

// What a layout record does to a button: nothing (no usable record), hide it (an automatic assist does its job) or
// place, size and show it.
enum class Placement { Unchanged, Hidden, Shown };

// Applies the record to the button's widget (may be null) and answers whether the button is to be shown or hidden.
// A record is usable when it names a button, its size lies in 1..4096 and its coordinates are finite numbers.
Placement PlaceButton(std::uint8_t key, engine::UIWidget* widget, const ButtonMap& map);

// A record that names a button with a size and place the HUD can show.
bool IsUsableRecord(const ButtonMap& map);

} // namespace Module::UI
