#pragma once

#include "engine/backends/sdl/SdlInput.h"
#include "engine/backends/sdl/SdlTextEntry.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/platform/IPlatformBackend.h"

#include <memory>

namespace engine::sdl {

// The window as the engine's platform: each pump drains SDL's event queue, handing input events to the input back
// end (or to the open text entry) and turning the window's and the application's events into the platform state (size,
// focus, pause, quit).
class SdlPlatform : public IPlatformBackend {
public:
    SdlPlatform(SdlWindow& window, std::shared_ptr<SdlInput> input);

    void PumpEvents(PlatformState& next) override;
    void SetVSync(bool enabled) override;
    void SetSleepTimeout(int seconds) override;

    const SdlTextEntry& Typing() const { return textEntry; }

private:
    void Handle(const SDL_Event& event, PlatformState& next);

    SdlWindow& window;
    std::shared_ptr<SdlInput> input;
    SdlTextEntry textEntry;
};

} // namespace engine::sdl
