#pragma once

#include "cars/race/GroundType.h"
#include "cars/wheels/RoadTag.h"
#include "cars/wheels/Snapshot.h"
#include "engine/core/Object.h"
#include "foundation/playerloop/PlayerLoopMono.h"

#include <array>
#include <vector>

namespace Module::Cars {

class CarController;
class Wheel;

// The car's four wheels as one ticked component. Per frame it votes the road surface from the wheels' ground tags,
// switches the car's road settings on a change, sets every wheel's spring rate, damping and rolling friction from
// the surface, works out how much the car slides and spins out, and sums the wheels' skid. Per physics step it runs
// the wheels' rays and forces, front-left, front-right, rear-left, rear-right. It also forwards set-wide commands
// and replays recorded wheel states. A race car's controller steps the set inside its own ticks; a menu car's set
// ticks itself. Data: the player-loop run triggers.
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
    float deltaTime = 0.02f;
    float fixedDeltaTime = 0.03f;
    // Rolling friction and spring rate in force for all wheels.
    float rollingFriction = 0.0f;
    float stiffness = 0.0f;
    float orgStiffness = 0.0f;
    int prevRoadTag = -1;
    static constexpr float sideSlideSpeed = 7.7f;
    float sideSlideFactorTarget = 0.0f;
    float sideSlideFactor = 0.0f;
    float spinoutFactorTarget = 0.0f;
    float sideSlideGrip = 1.0f;
    float spinoutGrip = 1.0f;
    float spinoutFactor = 0.0f;

    int GroundedWheels() const { return groundedWheels; }
    void SetGroundedWheels(int value) { groundedWheels = value; }
    bool Cached() const { return cached; }
    // Mean over the four wheels, from before this frame's skid update.
    float SkidFactor() const { return skidFactor; }
    float BurnoutFactor() const { return burnoutFactor; }
    // The car and its body exist and the body is kinematic.
    bool IsKinematic() const;

    // Finds the car and the wheels; the first four become front-left, front-right, rear-left and rear-right.
    void Cache();
    void Steer(float angle);
    void ApplyTorque(float torque);
    void ApplyBrakeTorque(float torque);
    void ApplyRollingFriction(float friction);
    void SetRPM(float rpm);
    // The rear wheels, when both exist.
    void LockWheels(bool locked);
    void Reset();
    void ChangeSuspension(bool reset);
    void ChangeRadius(bool reset);
    void SetGarageSuspension(float val);
    // The skid total against a limit, 0..1; 0 for a zero limit or skid, while recovering or reversing.
    float GetSkidIntensity(float value) const;

    // The step of a recorded drive: the recorded skid, steering and spin, then the wheels' replay steps.
    void ReplayFixedUpdate(const Snapshot& snapshot);

    // The frame and physics steps, from the car's ticks or the set's own.
    void UpdateFrame();
    void StepPhysics();
    // The set's own ticks, standing back while the car steps it.
    void OnUpdate() override;
    void OnFixedUpdate() override;

protected:
    void OnCreate() override;

private:
    template <typename Action> void ForEachWheel(Action&& action);
    // The four wheels in stepping order; a missing one is reported once and skipped.
    template <typename Action> void ForEachCorner(Action&& action);
    RoadTag Vote() const;
    void SurfaceResponse(RoadTag tag, Core::GroundType ground);
    void SlideModel(Core::GroundType ground);
    void SetShadowsOffset(bool high);

    int groundedWheels = 0;
    bool cached = false;
    float skidFactor = 0.0f;
    float burnoutFactor = 0.0f;
    // The corners already reported missing.
    std::array<bool, 4> reportedMissing{};
};

} // namespace Module::Cars
