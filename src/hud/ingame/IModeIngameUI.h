#pragma once

namespace Module::Cars {
class CarController;
}

namespace Module::UI {

// A race type's panel in the race HUD, made from the race type's template under the HUD.
class IModeIngameUI {
public:
    virtual ~IModeIngameUI() = default;
    virtual void Initialize(Cars::CarController& car) = 0;
    virtual void OnUpdate(float deltaTime) = 0;
    virtual void OnSlowUpdate(float deltaTime) = 0;
};

} // namespace Module::UI
