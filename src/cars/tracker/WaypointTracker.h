#pragma once

#include "engine/core/Json.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Module::Cars {

class ICar;

// A car's place and progress on the racing line: progress along the base line, real progress with laps, joker
// progress, and the look-ahead target the assists steer toward. Part of the car asset; its car ticks it.
// Data: the tracker's look-ahead values.
class WaypointTracker {
public:
    virtual ~WaypointTracker() = default;

    float baseProgressDistance = 0.0f;
    float realProgress = 0.0f;
    float jokerProgressDistance = 0.0f;
    // The length of one lap of the base line.
    float PathLength = 0.0f;

    // Set-up for a race.
    virtual void Initialize(ICar* car) { (void)car; }
    // Once per frame from the car.
    virtual void Update(float deltaTime) { (void)deltaTime; }
    // From the car's clearing step.
    virtual void Reset() {}
    // The look-ahead values of the scene's track settings.
    virtual void DOTrackSettings() {}
    // The respawn pose on the line.
    virtual void GetCurrentWaypoint(engine::Vector3& position, engine::Quaternion& rotation) const {
        (void)position;
        (void)rotation;
    }

    virtual void Deserialize(const engine::Json& data) { (void)data; }
};

} // namespace Module::Cars
