#pragma once

#include "cars/wheels/RoadTag.h"
#include "engine/core/Object.h"
#include "foundation/playerloop/PlayerLoopMono.h"

#include <vector>

namespace Module::Cars {

class CarController;
class Wheel;

// The car's four wheels as one ticked component: it finds them, forwards set-wide commands (steering, torques,
// reset, display suspension) and sums their skid. The per-frame road vote and the wheels' physics steps are its
// ticks. Data: the player-loop run triggers.
class Wheels : public OstrelLib::PlayerLoop::PlayerLoopMono,
               public OstrelLib::PlayerLoop::IUpdate,
               public OstrelLib::PlayerLoop::IFixedUpdate {
public:
    static constexpr const char* TypeName = "Wheels";

    // The skid of the grounded wheels, this frame.
    float SkidTotal = 0.0f;
    // The voted surface.
    RoadTag roadTag = RoadTag::Road;
    // Every wheel of the car, in hierarchy order.
    std::vector<engine::Ref<Wheel>> wheelColliders;
    engine::Ref<CarController> car;
    engine::Ref<Wheel> fl, fr, rl, rr;

    int GroundedWheels() const { return groundedWheels; }
    void SetGroundedWheels(int value) { groundedWheels = value; }
    bool Cached() const { return cached; }
    // The car and its body exist and the body is kinematic.
    bool IsKinematic() const;

    // Finds the car and the wheels; the first four become front-left, front-right, rear-left and rear-right.
    void Cache();
    void Steer(float angle);
    void ApplyTorque(float torque);
    void ApplyBrakeTorque(float torque);
    void Reset();
    void ChangeSuspension(bool reset);
    void ChangeRadius(bool reset);
    void SetGarageSuspension(float val);
    // The skid total against a limit, 0..1; 0 for a zero limit or skid, while recovering or reversing.
    float GetSkidIntensity(float value) const;

    void OnUpdate() override {}
    void OnFixedUpdate() override {}

protected:
    void OnCreate() override;

private:
    template <typename Action> void ForEachWheel(Action&& action);

    int groundedWheels = 0;
    bool cached = false;
};

} // namespace Module::Cars
