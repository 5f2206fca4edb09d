/*
 * Decides for one frame whether the exhaust fires. The throttle is remembered on every call, even
 * before the start, so a pedal held through it isn't a new press.
 */
#include "presentation/car/ExhaustPops.h"

#include "engine/math/Random.h"

namespace Module::Cars {

bool ExhaustPops::Fires(const Frame& frame, engine::Random& random) {
    bool fire = false;
    if (!frame.started) {
        fire = frame.pluckPlaying && random.Value() > 0.5f;
    } else if (!frame.movingBackwards) {
        const bool pressed = frame.gasPedalPressing && !gasPedalWasPressed;
        fire = frame.shifting || frame.turboRunning || (pressed && random.Value() > 0.6f);
    }
    gasPedalWasPressed = frame.gasPedalPressing;
    return fire;
}

} // namespace Module::Cars
