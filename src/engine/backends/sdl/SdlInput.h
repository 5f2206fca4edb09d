#pragma once

#include "engine/backends/sdl/PressLatch.h"
#include "engine/backends/sdl/SdlGamepads.h"
#include "engine/backends/sdl/SdlSubsystems.h"
#include "engine/input/IInputBackend.h"
#include "engine/input/Key.h"

#include <SDL_events.h>
#include <SDL_video.h>

namespace engine::sdl {

// The keyboard, the mouse and the gamepads from SDL's events, which the window's pump hands over as it drains SDL's
// queue; each poll reads what they left. The mouse is reported as a mouse: Input makes its left button the touch.
// Positions are drawable pixels from the window's bottom-left corner.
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

    SdlSubsystems subsystems;
    SDL_Window* window = nullptr;
    SdlGamepads gamepads;
    PressLatch<Key> keys;
    PressLatch<int> mouseButtons;
    Vector2 mousePosition;
    float scrollWheel = 0.0f;
};

} // namespace engine::sdl
