#include "engine/backends/sdl/SdlSubsystems.h"

#include <SDL.h>

namespace engine::sdl {

SdlSubsystems::SdlSubsystems(Uint32 flags) : flags(flags) {
    // A pad keeps driving while another window has the focus, as it does on a console.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    started = SDL_InitSubSystem(flags) == 0;
    if (!started) {
        error = SDL_GetError();
    }
}

SdlSubsystems::~SdlSubsystems() {
    if (started) {
        SDL_QuitSubSystem(flags);
    }
}

} // namespace engine::sdl
