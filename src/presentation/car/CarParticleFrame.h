#pragma once

#include "cars/wheels/RoadTag.h"

namespace Module::Cars {

class CarController;
class Visuals;
class Wheel;

// What the tyre and body particles read of their car and its visuals in one frame.
struct CarParticleFrame {
    // Local forward speed below -0.12 m/s.
    bool movingBackwards = false;
    // The driver's reverse input, and the visuals' copy of it (false in replays).
    bool reverseInput = false;
    bool visualsReversing = false;
    float yawRate = 0.0f;
    bool inDriftZone = false;
    float speedFactor = 0.0f;
    bool player = false;
    // More than one wheel on the ground.
    bool onGround = true;
    float burnoutFactor = 0.0f;
    // The wheels' skid intensity against the drift zone's threshold or the plain one.
    float skidIntensity = 0.0f;
    // The skid module's slide amount (the body shows half of it).
    float slideAmount = 0.0f;
    // The wheels' voted surface.
    RoadTag road = RoadTag::Road;
    // The visuals' particle factor and manual-rev flag.
    float particleFactor = 0.0f;
    bool manualRevRunning = false;
};

// One wheel's part of it.
struct WheelParticleFrame {
    RoadTag road = RoadTag::Road;
    bool skidding = false;
    float skidIntensity = 0.0f;
};

CarParticleFrame ReadParticleFrame(const CarController& car, const Visuals* visuals);
WheelParticleFrame ReadWheelFrame(const Wheel& wheel);

} // namespace Module::Cars
