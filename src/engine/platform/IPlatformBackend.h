#pragma once

#include "engine/platform/PlatformState.h"

namespace engine {

// What a window gives the engine: its events and size, and the settings the engine hands back to it.
class IPlatformBackend {
public:
    virtual ~IPlatformBackend() = default;

    // Called once a frame before input is polled. `next` starts as the previous frame's state, so an event-driven
    // back end only writes what changed.
    virtual void PumpEvents(PlatformState& next) = 0;

    // Wait for the display's refresh before showing a frame.
    virtual void SetVSync(bool enabled) = 0;
    // Seconds of no input before the screen may dim or lock; SleepTimeout::NeverSleep keeps it on.
    virtual void SetSleepTimeout(int seconds) = 0;
};

} // namespace engine
