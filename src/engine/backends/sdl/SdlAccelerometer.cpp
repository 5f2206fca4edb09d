/*
 * Opens the first accelerometer SDL can open and turns its readings into gravity in g on the
 * screen's axes. The constructor looks for a sensor only once the sensor subsystem has started;
 * after that Read fetches the raw values and ToScreenGravity flips, scales and rotates them.
 */
#include "engine/backends/sdl/SdlAccelerometer.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace engine::sdl {

namespace {

SDL_Sensor* OpenFirstAccelerometer() {
    const int count = SDL_NumSensors();
    for (int index = 0; index < count; ++index) {
        if (SDL_SensorGetDeviceType(index) != SDL_SENSOR_ACCEL) {
            continue;
        }
        if (SDL_Sensor* sensor = SDL_SensorOpen(index)) {
            return sensor;
        }
        // One that fails is only logged; the search goes on to the next.
        Log::Warning("The accelerometer would not open: {}", SDL_GetError());
    }
    return nullptr;
}

} // namespace

SdlAccelerometer::SdlAccelerometer() : subsystems(SDL_INIT_SENSOR) {
    if (subsystems.Started()) {
        sensor = OpenFirstAccelerometer();
    }
}

SdlAccelerometer::~SdlAccelerometer() {
    // This body runs before the subsystems member is destroyed, so the sensor is closed first.
    if (sensor) {
        SDL_SensorClose(sensor);
    }
}

Vector3 SdlAccelerometer::Read(SDL_DisplayOrientation orientation) const {
    // Without a sensor these values pass straight through and come out as (0, 0, -1).
    float reading[3] = {0.0f, 0.0f, SDL_STANDARD_GRAVITY};
    if (sensor && SDL_SensorGetData(sensor, reading, 3) != 0) {
        reading[0] = 0.0f;
        reading[1] = 0.0f;
        reading[2] = SDL_STANDARD_GRAVITY;
    }
    return ToScreenGravity(reading, orientation);
}

Vector3 SdlAccelerometer::ToScreenGravity(const float (&reading)[3], SDL_DisplayOrientation orientation) {
    // SDL points away from the earth; the game wants the pull towards it.
    const float x = -reading[0] / SDL_STANDARD_GRAVITY;
    const float y = -reading[1] / SDL_STANDARD_GRAVITY;
    const float z = -reading[2] / SDL_STANDARD_GRAVITY;
    // SDL keeps the device's natural (portrait) axes however the screen is turned.
    switch (orientation) {
    // Example: held still this way SDL reads x = +g, so x is -1 and y is 0, and the result (0, -1,
    // 0) pulls toward the bottom of the shown screen.
    case SDL_ORIENTATION_LANDSCAPE: // the natural right edge up
        return Vector3(-y, x, z);
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
        return Vector3(y, -x, z);
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
        return Vector3(-x, -y, z);
    default:
        return Vector3(x, y, z);
    }
}

} // namespace engine::sdl
