#pragma once

#include "cars/wheels/RoadTag.h"

namespace Module::Cars {

// What presentation (visuals, sound, cameras) reads of a car every frame, so that it never reaches into the car's
// driving modules and nothing it does feeds back into the driving. The controller fills it before the visuals tick
// and again before the sound ticks, so each presentation module reads the values the modules hold at its place in
// the frame.
struct CarReading {
    // 0..1 of the top speed.
    float speedFactor = 0.0f;
    // 0..1 strength of the dust and smoke.
    float particleFactor = 0.0f;
    // False while a boost runs and until 0.35 s after it.
    bool turboTimeout = true;
    float angularVelocityY = 0.0f;
    // Signed m/s along the car's forward axis.
    float localForwardVelocity = 0.0f;
    // The race start's manual-rev control is running.
    bool manualRevRunning = false;
    // Slip: half the skid module's slide amount is what the body shows; the wheels' skid total and burnout.
    float slideAmount = 0.0f;
    float skidTotal = 0.0f;
    float burnoutFactor = 0.0f;
    // Dirt: the covered share of the route, which the body's dirt follows.
    float pathRate = 0.0f;
    // Contacts.
    int groundedWheels = 0;
    // The wheels' voted surface.
    RoadTag road = RoadTag::Road;
    bool hasCollision = false;
    bool recovering = false;
    float rpm = 0.0f;
    // The engine speed the engine sound follows: it falls off slowly when the throttle is released; taken for the
    // sound's tick.
    float soundRPM = 0.0f;
    int gear = 0;
    bool shifting = false;
    bool turboRunning = false;
    // Pedals, 0..1, and the lights they switch.
    float throttle = 0.0f;
    bool gasPressed = false;
    bool reversing = false;
    bool stopLightsOn = false;
};

} // namespace Module::Cars
