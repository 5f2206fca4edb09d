#pragma once

namespace Module::Cars {

// One recorded state of a car in a race recording, as far as the wheels replay it.
struct Snapshot {
    float skidTotal = 0.0f;
    // Degrees.
    float steerAngle = 0.0f;
    float RPM = 0.0f;
};

} // namespace Module::Cars
