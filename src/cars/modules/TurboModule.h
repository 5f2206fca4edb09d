#pragma once

#include "engine/core/Json.h"
#include "foundation/Callback.h"

namespace Module::Core {
class Racer;
}

namespace Module::Cars {

// The rechargeable boost of a race car: each race car that gets a turbo takes its own copy of the car settings'
// template. It fills charge by charge and, when fired, drives the car harder while its strength (Efficiency)
// decays.
class TurboModule {
public:
    // The charge level in force.
    int Level = 0;
    // Boost strength 0..1.
    float Efficiency = 0.0f;
    bool paused = false;
    // Raised true when a boost starts and false when it ends.
    Callback<bool> OnStateChanged;

    // A copy of the template data.
    void Read(const engine::Json& data) { (void)data; }
    // Set up for a race.
    void Initialize(Core::Racer* racer) { (void)racer; }
    // Per frame.
    void OnUpdate(float deltaTime) { (void)deltaTime; }
    void Perform() {}
    // Cuts a boost short (smoothly or at once) or holds the filling.
    void Interrupt(bool smooth) { (void)smooth; }
    void SetPaused(bool value) { paused = value; }

    // Initialised and running.
    bool Active() const { return active; }
    bool IsPerforming() const { return false; }

private:
    bool active = false;
};

} // namespace Module::Cars
