#pragma once

#include "cars/modules/SubModule.h"
#include "cars/race/DriftSegmentTrigger.h"
#include "cars/race/ManualRevStatus.h"

namespace Module::Cars {

// The car's engine and gearbox: drive and brake torques on the wheels, gear shifts, weight transfer and top speed.
// Data: {"topSpeedKMH", "maxMotorTorque"}.
class Engine : public SubModule {
public:
    float topSpeedKMH = 0.0f;
    float maxMotorTorque = 0.0f;
    // The weight transfer's forward shift of the centre of mass.
    float forwardWeight = 0.0f;

    // m/s: the km/h figure converted on the first read after it was 0, then kept.
    float TopSpeed();
    float ReverseTopSpeed() { return TopSpeed() * 0.6f; }

    virtual void SetManualRevStatus(Core::ManualRevStatus status) { (void)status; }
    // The torque of a drift segment.
    virtual void DriftTrigger(const Core::DriftSegmentTrigger& trigger) { (void)trigger; }

    void Deserialize(const engine::Json& data) override;

private:
    float _topSpeed = 0.0f;
};

} // namespace Module::Cars
