#pragma once

#include "engine/math/Vector3.h"

namespace Module::Cars {

// One recorded state of a car in a race recording: what the replay puts back on the car's root and feeds its
// wheels, visuals and sound.
struct Snapshot {
    // World position of the car's root.
    engine::Vector3 position;
    // Local Euler angles of the car's root, degrees.
    engine::Vector3 rotation;
    // Speed as a factor of the car's top speed.
    float speedFactor = 0.0f;
    float slideAmount = 0.0f;
    // Yaw rate.
    float angularVelocity = 0.0f;
    float skidTotal = 0.0f;
    // Front-wheel steering angle, degrees.
    float steerAngle = 0.0f;
    bool stopLightsOn = false;
    bool shifting = false;
    float RPM = 0.0f;
    // Speed as the sound set uses it (m/s).
    float speed = 0.0f;

    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

} // namespace Module::Cars
