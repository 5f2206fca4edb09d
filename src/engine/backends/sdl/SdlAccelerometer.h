#pragma once

#include "engine/backends/sdl/SdlSubsystems.h"
#include "engine/math/Vector3.h"

#include <SDL_sensor.h>
#include <SDL_video.h>

namespace engine::sdl {

// The device's own accelerometer through SDL's sensors, where it has one (phones and tablets; a desktop seldom
// does). The game reads gravity in g in the frame of the screen as it is shown: a device lying flat, screen up,
// reads (0, 0, -1), and tipping the screen's right edge down turns x towards 1.
class SdlAccelerometer {
public:
    SdlAccelerometer();
    SdlAccelerometer(const SdlAccelerometer&) = delete;
    SdlAccelerometer& operator=(const SdlAccelerometer&) = delete;
    ~SdlAccelerometer();

    bool Present() const { return sensor != nullptr; }
    // The latest reading turned to the screen's orientation; lying flat without a sensor.
    Vector3 Read(SDL_DisplayOrientation orientation) const;

    // SDL's reading (m/s², pointing away from the earth, in the device's natural axes) as the game reads it.
    static Vector3 ToScreenGravity(const float (&reading)[3], SDL_DisplayOrientation orientation);

private:
    SdlSubsystems subsystems;
    SDL_Sensor* sensor = nullptr;
};

} // namespace engine::sdl
