#pragma once

#include "engine/input/InputState.h"

namespace engine {

// A source of device state: the window's keyboard, mouse, touch, sensors and gamepads, or a script.
class IInputBackend {
public:
    virtual ~IInputBackend() = default;

    // Called once a frame before anything reads input. `next` starts as the previous frame's state with the scroll
    // wheel at rest, so an event-driven back end only writes what changed. A key or button pressed and released
    // between two polls should be reported held for one poll, so the press is not lost. Input itself makes the
    // mouse a touch and a touch the mouse, so a back end reports each device as it is.
    virtual void Poll(InputState& next) = 0;
};

} // namespace engine
