#pragma once

namespace engine {
class Random;
}

namespace Module::Cars {

// When the exhaust pops: before the start with the pop sound (half the time), while racing at every gear shift and
// through a turbo, and on four presses of the throttle in ten; never while the car rolls backwards.
class ExhaustPops {
public:
    struct Frame {
        bool started = false;
        bool movingBackwards = false;
        bool shifting = false;
        bool turboRunning = false;
        bool gasPedalPressing = false;
        // The pop sound's loop exists.
        bool pluckPlaying = false;
    };

    // Whether they fire this frame; remembers the throttle for the next.
    bool Fires(const Frame& frame, engine::Random& random);

    bool gasPedalWasPressed = false;
};

} // namespace Module::Cars
