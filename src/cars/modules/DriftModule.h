#pragma once

namespace Module::Cars {

class CarController;

// Drift scoring of the player's car in a race: points, levels and experience while it slides.
class DriftModule {
public:
    virtual ~DriftModule() = default;

    void Initialize(CarController* car, bool isStandartModule) {
        (void)car;
        (void)isStandartModule;
    }
    // Per physics step.
    virtual void OnFixedUpdate(float deltaTime) { (void)deltaTime; }
    void EndDrift() {}
};

} // namespace Module::Cars
