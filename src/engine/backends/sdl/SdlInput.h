#pragma once

#include "engine/backends/sdl/PressLatch.h"
#include "engine/backends/sdl/SdlAccelerometer.h"
#include "engine/backends/sdl/SdlGamepads.h"
#include "engine/backends/sdl/SdlSubsystems.h"
#include "engine/input/IInputBackend.h"
#include "engine/input/Key.h"
#include "engine/input/TouchTracker.h"

#include <SDL_events.h>
#include <SDL_touch.h>
#include <SDL_video.h>

#include <map>

namespace engine::sdl {

// The keyboard, the mouse, the touch screen, the gamepads and the accelerometer from SDL's events, which the window's
// pump hands over as it drains SDL's queue; each poll reads what they left. The mouse is reported as a mouse: Input
// makes its left button the touch. Once a touch device has reported a finger the screen counts as a touch screen, and
// the mouse events SDL makes from touches are dropped, so a finger is seen once. Positions are drawable pixels from the
// window's bottom-left corner.
class SdlInput : public IInputBackend {
public:
    SdlInput();

    // False, with the reason in Error(), when SDL's event or controller subsystem would not start.
    bool Started() const { return subsystems.Started(); }
    const std::string& Error() const { return subsystems.Error(); }

    // The window whose drawable scales mouse positions; without one they are taken as pixels.
    void SetWindow(SDL_Window* value) { window = value; }

    // Takes an input event; false for any other.
    bool Handle(const SDL_Event& event);
    void Poll(InputState& next) override;

private:
    void HandleKey(const SDL_KeyboardEvent& event);
    void HandleMouseMotion(int x, int y);
    void HandleMouseButton(const SDL_MouseButtonEvent& event);
    void HandleWheel(const SDL_MouseWheelEvent& event);
    void HandleFinger(const SDL_TouchFingerEvent& event);
    // The engine's id of an SDL finger: the lowest free from 0, kept until the finger lifts.
    int FingerId(SDL_FingerID finger);
    void ReleaseFinger(SDL_FingerID finger);
    Vector2 DrawableScale(Vector2& windowSize) const;
    SDL_DisplayOrientation ScreenOrientation() const;

    SdlSubsystems subsystems;
    SDL_Window* window = nullptr;
    SdlGamepads gamepads;
    SdlAccelerometer accelerometer;
    PressLatch<Key> keys;
    PressLatch<int> mouseButtons;
    Vector2 mousePosition;
    TouchTracker touches;
    std::map<SDL_FingerID, int> fingers;
    bool touchSupported = false;
    float scrollWheel = 0.0f;
};

} // namespace engine::sdl
