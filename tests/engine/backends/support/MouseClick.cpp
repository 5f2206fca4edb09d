/*
 * Turns one click into three queued SDL events at the same pixel: motion, left press, left
 * release.
 */
#include "engine/backends/support/MouseClick.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace backend_test {

void PushMouseClick(int x, int y) {
    for (const Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        // Motion and button data share storage in the SDL_Event union, so only the struct matching
        // the type is filled.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
        }
        EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
}

} // namespace backend_test
