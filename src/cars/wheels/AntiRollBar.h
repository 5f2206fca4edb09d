#pragma once

#include "engine/core/Object.h"
#include "foundation/playerloop/PlayerLoopMono.h"

#include <string>

namespace engine {
class RigidBody;
}

namespace Module::Cars {

class CarController;
class Wheel;

// Couples the springs of a left and a right wheel: the more one side hangs out than the other, the harder it is
// pulled down and the other side pushed up, so the body rolls less in corners. It sits on the car's root next to
// the rigid body and acts every physics step, from the wheels' hits of the step before: a race car's controller
// steps it before the wheel set, a menu car's bar ticks itself.
// Data: the player-loop run triggers, {"WheelL", "WheelR"} (names of the wheels' objects in the car), "AntiRoll".
class AntiRollBar : public OstrelLib::PlayerLoop::PlayerLoopMono, public OstrelLib::PlayerLoop::IFixedUpdate {
public:
    static constexpr const char* TypeName = "AntiRollBar";

    engine::Ref<Wheel> WheelL;
    engine::Ref<Wheel> WheelR;
    float AntiRoll = 5000.0f;

    // The physics step, from the car's tick or the bar's own.
    void Step();
    // The bar's own tick, standing back while the car steps it.
    void OnFixedUpdate() override;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;

private:
    engine::Ref<CarController> car;
    // The body on the bar's object, looked up again only once it is gone.
    engine::Ref<engine::RigidBody> body;
    std::string wheelLName;
    std::string wheelRName;
};

} // namespace Module::Cars
