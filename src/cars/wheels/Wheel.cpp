#include "cars/wheels/Wheel.h"

#include "engine/core/Transform.h"

namespace Module::Cars {

void Wheel::OnCreate() {
    downwards = -GetTransform().Up();
    orgStiffness = stiffness;
    orgSuspension = suspensionDistance;
    orgRadius = radius;
    orgDamper = damper;
}

void Wheel::Reset() {
    brakeTorque = 0.0f;
    motorTorque = 0.0f;
    steerAngle = 0.0f;
    isGrounded = false;
}

void Wheel::Deserialize(const engine::Json& data) {
    steerable = engine::JsonValue(data, "steerable", steerable);
    radius = engine::JsonValue(data, "radius", radius);
    suspensionDistance = engine::JsonValue(data, "suspensionDistance", suspensionDistance);
    minSuspension = engine::JsonValue(data, "minSuspension", minSuspension);
    garageRadius = engine::JsonValue(data, "garageRadius", garageRadius);
    stiffness = engine::JsonValue(data, "stiffness", stiffness);
    damper = engine::JsonValue(data, "damper", damper);
}

} // namespace Module::Cars
