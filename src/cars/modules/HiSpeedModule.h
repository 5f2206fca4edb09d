#pragma once

namespace Module::Cars {

class CarController;

// The high-speed bonus of the player's car in a race: time and experience while it runs near its top speed.
class HiSpeedModule {
public:
    virtual ~HiSpeedModule() = default;

    void Initialize(CarController* car) { (void)car; }
    // Per frame.
    virtual void OnUpdate(float deltaTime) { (void)deltaTime; }
    void End() {}
    void Clear() {}
};

} // namespace Module::Cars
