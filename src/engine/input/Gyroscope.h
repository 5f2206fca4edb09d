#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// What the device's gyroscope reported in one frame.
struct GyroscopeReading {
    bool supported = false;
    // Gravity in the device's frame, in g.
    Vector3 gravity;
    Quaternion attitude = Quaternion::Identity();
};

// The gyroscope as the game sees it: the game switches it on and off, the back end supplies the readings (and may
// power the sensor only while it is enabled). While it is off or missing it reads no gravity and no rotation.
class Gyroscope {
public:
    bool Supported() const { return reading.supported; }
    bool Enabled() const { return enabled; }
    void SetEnabled(bool on) { enabled = on; }
    Vector3 Gravity() const { return Reads() ? reading.gravity : Vector3::Zero(); }
    Quaternion Attitude() const { return Reads() ? reading.attitude : Quaternion::Identity(); }

private:
    friend class Input;
    bool Reads() const { return enabled && reading.supported; }

    GyroscopeReading reading;
    bool enabled = false;
};

} // namespace engine
