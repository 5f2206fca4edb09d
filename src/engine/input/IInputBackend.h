#pragma once

#include "engine/input/InputState.h"

namespace engine {

// A source of device state: the window's keyboard, mouse, touch, sensors and gamepads, or a script.
class IInputBackend {
public:
    virtual ~IInputBackend() = default;

    // Called once a frame before anything reads input. `next` starts as the previous frame's state with the scroll
    // wheel at rest, so an event-driven back end only writes what changed.
    virtual void Poll(InputState& next) = 0;
};

} // namespace engine
