/*
 * Gives tests a game controller without hardware. Constructing the pad attaches and opens a
 * virtual device, the setters change the state that SDL reads at its next joystick update, and
 * destruction detaches it.
 */
#pragma once

#include <SDL.h>

namespace sdl_test {

// A pad of SDL's virtual joystick driver, laid out as a game controller.
class VirtualPad {
public:
    VirtualPad() {
        deviceIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
        // A failed attach leaves the joystick null, which Plugged reports; check that before using
        // the setters.
        joystick = deviceIndex >= 0 ? SDL_JoystickOpen(deviceIndex) : nullptr;
    }
    ~VirtualPad() { Unplug(); }

    bool Plugged() const { return joystick != nullptr; }
    bool IsGameController() const { return SDL_IsGameController(deviceIndex); }
    void SetAxis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick, axis, value); }
    void SetButton(SDL_GameControllerButton button, bool held) {
        SDL_JoystickSetVirtualButton(joystick, button, held ? SDL_PRESSED : SDL_RELEASED);
    }
    void Unplug() {
        // Clearing the pointer below makes a second call do nothing, so a test may unplug early.
        if (joystick) {
            SDL_JoystickClose(joystick);
            SDL_JoystickDetachVirtual(deviceIndex);
            joystick = nullptr;
        }
    }

private:
    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;
};

} // namespace sdl_test
