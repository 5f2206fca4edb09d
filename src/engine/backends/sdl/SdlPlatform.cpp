/*
 * Drains SDL's event queue once per pump and turns the result into the platform state. An event
 * goes to the text entry first, then to the input, and reaches Handle here only if neither takes
 * it. Focus, pause and quit change only when an event says so and otherwise keep the values next
 * came in with, while size, scale and refresh rate are written on every pump.
 */
#include "engine/backends/sdl/SdlPlatform.h"

#include "engine/platform/SleepTimeout.h"

#include <SDL.h>

namespace engine::sdl {

SdlPlatform::SdlPlatform(SdlWindow& window, std::shared_ptr<SdlInput> input) : window(window), input(std::move(input)) {
    // The parameter of the same name has been moved from by now, so the member must be named
    // through this.
    this->input->SetWindow(window.Handle());
}

void SdlPlatform::PumpEvents(PlatformState& next) {
    textEntry.Sync();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (!textEntry.Handle(event) && !input->Handle(event)) {
            Handle(event, next);
        }
    }
    // Read after the queue is drained, so a resize handled in this pump already counts.
    window.DrawableSize(next.drawableWidth, next.drawableHeight);
    next.pixelScale = window.PixelScale();
    next.refreshRate = window.RefreshRate();
}

void SdlPlatform::Handle(const SDL_Event& event, PlatformState& next) {
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        next.quitRequested = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        next.paused = true;
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        next.paused = false;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            next.focused = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            next.focused = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            next.paused = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            next.paused = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            next.quitRequested = true;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void SdlPlatform::SetVSync(bool enabled) {
    window.SetVSync(enabled);
}

void SdlPlatform::SetSleepTimeout(int seconds) {
    // Any value but NeverSleep has the same effect, whatever its number of seconds.
    if (seconds == SleepTimeout::NeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        // A desktop's screen saver keeps its own time-out; the game can only let it run.
        SDL_EnableScreenSaver();
    }
}

} // namespace engine::sdl
