#pragma once

#include "engine/backends/sdl/PressLatch.h"
#include "engine/input/GamepadState.h"

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <set>
#include <string>
#include <vector>

namespace engine::sdl {

// The game controllers SDL knows from its controller database, opened as they are plugged in and closed as they
// go, each reported by the engine's gamepad input names. A joystick without a mapping is logged and left alone.
class SdlGamepads {
public:
    SdlGamepads() = default;
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;
    ~SdlGamepads();

    // Takes the controller and joystick events; false for any other event.
    bool Handle(const SDL_Event& event);
    // The connected pads for the next frame, buttons pressed since the last read included.
    std::vector<GamepadState> Read();

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        GamepadState state;
        PressLatch<std::string> buttons;
        std::set<SDL_GameControllerButton> dpad;
    };

    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);
    Pad* Find(SDL_JoystickID id);
    void SetAxis(Pad& pad, SDL_GameControllerAxis axis, Sint16 value);
    void SetButton(Pad& pad, SDL_GameControllerButton button, bool held);

    std::vector<Pad> pads;
};

} // namespace engine::sdl
