#pragma once

namespace Module::Cars {

// One recorded state of a car in a race recording, as far as the wheels, the engine sound and the visuals replay it.
struct Snapshot {
    float skidTotal = 0.0f;
    // Degrees.
    float steerAngle = 0.0f;
    float RPM = 0.0f;
    // What the engine sound replays besides the RPM: gear change, stop lights, forward speed (m/s), speed factor.
    bool isShifting = false;
    bool stopLights = false;
    float speed = 0.0f;
    float speedFactor = 0.0f;
    // What the car's visuals replay besides: the slide and the yaw rate.
    float slideAmount = 0.0f;
    float angularVelocity = 0.0f;
};

} // namespace Module::Cars
