#pragma once

#include "cars/modules/SubModule.h"
#include "cars/race/DriftGate.h"
#include "cars/race/ManualRevStatus.h"

namespace Module::Cars {

// How much the car slides: the slide angle between heading and velocity, the handbrake factor (a smoothed measure
// of how far the car is in a handbrake slide, from the wheels' skid), and from these the side-slide and spin-out
// effects that take sideways grip from the tyres. It also holds the burnout values of a manual-rev start.
// Data: {"sideSlideEffect", "spinoutSlipEffect", "handbrakeSideSlideEffect", "handbrakeSpinoutSlipEffect",
// "burnoutSlipTime", "burnoutSlipEffect", "startAutoSkidIntensity", "handbrakeFactorSpeed"}.
class SkidCalculus : public SubModule {
public:
    // The road's plain effects, and those of a full handbrake slide.
    float sideSlideEffect = 0.2f;
    float spinoutSlipEffect = 0.2f;
    float handbrakeSideSlideEffect = 0.45f;
    float handbrakeSpinoutSlipEffect = 0.8f;
    float burnoutSlipTime = 0.2f;
    float burnoutSlipEffect = 0.1f;
    // Signed slide intensity, full at 25 degrees.
    float SlideAmount = 0.0f;
    // The effects in force, 0..1.
    float SideSlideEffect = 0.0f;
    float SpinoutSlipEffect = 0.0f;
    float HandbrakeFactor = 0.0f;
    // The wheels' last skid intensity against the start limit.
    float skidCoef = 0.0f;
    // The skid total at which the factor reaches 1.
    float startAutoSkidIntensity = 90.0f;
    float orgStartAutoSkidIntensity = 0.0f;
    // How fast the factor rises and falls.
    float handbrakeFactorSpeed = 5.0f;

    // The burnout while the start sequence drives the car, else none.
    float BurnoutSlipEffect() const;
    // The slide angle against the given full angle, -1..1; 0 with fewer than two wheels down or not moving forward.
    float GetSlideIntensity(float angle) const;

    void SetEnabled(bool enable) override;
    void Update(float deltaTime) override;
    void Deserialize(const engine::Json& data) override;

    // A drift segment's side slide, and its lower skid limit from its start.
    void DriftTrigger(const Core::DriftGate& trigger);
    void SetManualRevStatus(Core::ManualRevStatus status);

private:
    void UpdateHandbrakeFactor(float deltaTime);
};

} // namespace Module::Cars
