#pragma once

#include "engine/input/Key.h"

#include <SDL_scancode.h>

namespace engine::sdl {

// The engine key at a keyboard position; Key::None for a key the engine does not name.
Key KeyFromScancode(SDL_Scancode scancode);

} // namespace engine::sdl
