#pragma once

#include "cars/controller/Driver.h"
#include "cars/controller/RaceState.h"
#include "cars/race/ManualRevStatus.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Module::Core {
class CarRacer;
}

namespace Module::Cars {

// A car as a racer holds it: the full driving car or the kinematic rival of endurance races.
class ICar {
public:
    virtual ~ICar() = default;

    // Where the car is for progress along the racing line.
    virtual engine::Vector3 GetPosition() const = 0;
    virtual void SetAssistPaused(bool paused) = 0;
    // Every car of a rallycross race has one.
    virtual bool HasJokerPath() const = 0;
    // Touches another car or a barrier.
    virtual bool HasCollision() const = 0;
    virtual bool IsCrashing() const = 0;
    // Being put back on the road.
    virtual bool IsRecovering() const = 0;
    // The car's root transform.
    virtual engine::Transform* Self() const = 0;
    virtual void SetManualRevStatus(Core::ManualRevStatus status) = 0;
    virtual Core::CarRacer* RacerData() const = 0;
    // Progress along the base racing line.
    virtual float GetProgressDistance() const = 0;
    virtual float GetRealProgressDistance() const = 0;
    virtual float GetJokerProgressDistance() const = 0;
    // The length of one lap.
    virtual float LapLength() const = 0;
    virtual RaceState State() const = 0;
    virtual void SetState(RaceState state) = 0;
    // Starts the intro and returns at once.
    virtual void PlayIntro(int delayStartMs, int delayCompleteMs) = 0;
    // Where the HUD hangs the racer's name.
    virtual engine::Transform* GetUsernamePivot() const = 0;
    virtual void SetActive(bool active, Driver driver) = 0;
    virtual void DestroyCar() = 0;
};

} // namespace Module::Cars
