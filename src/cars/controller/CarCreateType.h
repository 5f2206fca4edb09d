#pragma once

#include <cstdint>

namespace Module::Cars {

// The creation kind the race core passes with a new controller: Garage runs the menu set-up, VS the versus-screen
// set-up, Ingame none at creation.
enum class CarCreateType : std::uint8_t { Undefined = 0, Garage = 1, VS = 2, Ingame = 3 };

} // namespace Module::Cars
