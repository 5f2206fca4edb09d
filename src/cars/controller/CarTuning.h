#pragma once

namespace Module::Cars {

// What the car's modules read of the player's driving options and the track's rules, taken when the car is set up
// and again when one of them changes, so no module asks global state in the middle of a tick.
struct CarTuning {
    // The player's driving options, as the input layer holds them.
    bool tilt = false;
    bool autoThrottle = false;
    bool autoHandbrake = false;
    // The player's assists setting: without the assists the brakes bite harder.
    bool assists = false;
    // The track's recovery rules; none without track settings.
    bool onTrack = false;
    bool offroadCheckEnabled = false;
    float offroadRecoverForce = 0.0f;
    // The track's shift of the centre of mass; snow shifts the player's weight not at all.
    float comZ = 0.0f;
    bool snowy = false;
};

} // namespace Module::Cars
