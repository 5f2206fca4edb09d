#pragma once

#include "cars/wheels/RoadTag.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Module::Cars {

// One raycast wheel of a car, on the wheel's object under the car body. It has no ticks of its own: the car's
// wheel set drives it and writes the steering angle and torques into it. The ray, suspension, friction and spin
// are the wheel's physics step.
// Data: {"steerable", "radius", "suspensionDistance", "minSuspension", "garageRadius", "stiffness", "damper"}.
class Wheel : public engine::Component {
public:
    static constexpr const char* TypeName = "Wheel";

    RoadTag roadTag = RoadTag::Road;
    bool steerable = false;
    float radius = 0.35f;
    float suspensionDistance = 0.1f;
    float orgSuspension = 0.1f;
    float orgRadius = 0.35f;
    float stiffness = 70000.0f;
    float orgStiffness = 70000.0f;
    float damper = 4300.0f;
    float orgDamper = 4300.0f;
    // Travel and radius for menu and garage display.
    float minSuspension = 0.1f;
    float garageRadius = 0.32f;
    float steerAngle = 0.0f;
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    bool isGrounded = false;
    // The wheel's down axis in the world when it woke; rays and spring forces keep this direction even when the car
    // turns over.
    engine::Vector3 downwards = engine::Vector3::Down();

    engine::Transform& Self() const { return GetTransform(); }

    void Reset();
    void Steer(float angle) { steerAngle = angle; }
    void ApplyTorque(float torque) { motorTorque = torque; }
    void ApplyBrakeTorque(float torque) { brakeTorque = torque; }
    // The race set-up's travel and radius, or the display ones.
    void ChangeSuspension(bool toOrg) { suspensionDistance = toOrg ? orgSuspension : minSuspension; }
    void ChangeRadius(bool toOrg) { radius = toOrg ? orgRadius : garageRadius; }

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
};

} // namespace Module::Cars
