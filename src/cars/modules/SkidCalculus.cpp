/*
 * Turns the road's slide settings, the skid of the wheels and the handbrake into two slip effects
 * once per frame. Update copies the road's values, measures the slide angle, moves HandbrakeFactor
 * and then blends from the plain to the handbrake effects by it, so the blend must come last.
 * Drift triggers supply two of the values instead of the road while the car is in a drift zone.
 * The burnout values run apart from this: a manual-rev start sets them and tweens settle them.
 */
#include "cars/modules/SkidCalculus.h"

#include "cars/controller/CarController.h"
#include "cars/modules/Inputs.h"
#include "cars/race/CarRacer.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/Json.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/tween/Tweens.h"
#include "foundation/utils/Easing.h"

#include <cmath>

namespace Module::Cars {

namespace math = engine::math;
using OstrelLib::Utils::Easing;

namespace {

// A manual handbrake slides a little more than the automatic one.
constexpr float ManualHandbrakeBoost = 1.09f;

} // namespace

float SkidCalculus::BurnoutSlipEffect() const {
    return car && car->visualsManipulating ? burnoutSlipEffect : 0.0f;
}

float SkidCalculus::GetSlideIntensity(float angle) const {
    if (!car || !car->AnyOnGround() || !(car->GetSpeedSigned() > 0.0f)) {
        return 0.0f;
    }
    // The flat cross product of the two directions is the sine of the slide angle. At a full angle
    // of 25, a slide of 12.5 degrees gives 0.5 in size; the negative degree-to-radian factor flips
    // the sign. The inner clamp keeps rounding from pushing asin out of its domain, which would
    // give NaN.
    const engine::Vector3 forward = car->Self()->Forward();
    const engine::Vector3 heading = car->velocity.Normalized();
    const float s = forward.x * heading.z - forward.z * heading.x;
    return math::Clamp(std::asin(math::Clamp(s, -1.0f, 1.0f)) / (angle * -0.017453292f), -1.0f, 1.0f);
}

void SkidCalculus::SetEnabled(bool enable) {
    SubModule::SetEnabled(enable);
    orgStartAutoSkidIntensity = startAutoSkidIntensity;
}

void SkidCalculus::Update(float deltaTime) {
    if (!Inited() || !car) {
        return;
    }
    const RoadSurface& road = *car->CurrentRoadSettings();
    const float manual = car->inputs->HandbrakeManual() ? ManualHandbrakeBoost : 1.0f;
    sideSlideEffect = road.sideSlideEffect;
    spinoutSlipEffect = road.spinoutEffect;
    handbrakeSpinoutSlipEffect = road.handbrakeSpinoutSlip * manual;
    // Inside a drift zone the last drift trigger's values hold.
    if (!car->inDriftZone) {
        // DriftTrigger writes these same two fields, so copying the road's values inside a zone
        // would undo the trigger on the next frame.
        handbrakeSideSlideEffect = road.handbrakeSideSlide * manual * 1.02f;
        startAutoSkidIntensity = road.autoDriftStartLimit;
    }
    SlideAmount = GetSlideIntensity(25.0f);
    UpdateHandbrakeFactor(deltaTime);
    if (car->IsPlayer()) {
        if (Core::CarRacer* player = car->RacerData()) {
            player->DamageWheels(HandbrakeFactor * 0.9f);
        }
    }
    // A collision drops both effects at once, while HandbrakeFactor fades by its own rule above,
    // so the slide can resume from what is left of it.
    if (car->HasCollision()) {
        SideSlideEffect = SpinoutSlipEffect = 0.0f;
        return;
    }
    const float h = math::Clamp01(HandbrakeFactor);
    // With 0.2 plain, 0.45 for the handbrake and a factor of 0.5, the effect is 0.325.
    SideSlideEffect = math::Clamp01(sideSlideEffect + (handbrakeSideSlideEffect - sideSlideEffect) * h);
    SpinoutSlipEffect = math::Clamp01(spinoutSlipEffect + (handbrakeSpinoutSlipEffect - spinoutSlipEffect) * h);
}

void SkidCalculus::UpdateHandbrakeFactor(float deltaTime) {
    if (!car->IsTurboTimeout) {
        HandbrakeFactor = 0.0f;
        return;
    }
    if (car->IsMovingReverseDir()) {
        // At 3 per second a full factor is gone after a third of a second.
        HandbrakeFactor = math::MoveTowards(HandbrakeFactor, 0.0f, math::Clamp01(3.0f * deltaTime));
        return;
    }
    if (car->HasCollision()) {
        HandbrakeFactor = Easing::OutCubic(HandbrakeFactor, 0.0f, 6.0f * deltaTime);
        return;
    }
    float limit = startAutoSkidIntensity;
    if (car->inputs->HandbrakeManual()) {
        const bool held = car->inputs->HandbrakeActive;
        // Both the speed and the limit depend on the button. From a start limit of 90, holding it
        // lowers the limit to 72, so less skid counts as a full slide; releasing it raises the
        // limit to 162. The speed written here stays in the field afterwards.
        handbrakeFactorSpeed = held ? 12.0f : 2.0f;
        limit = startAutoSkidIntensity * (held ? 0.8f : 1.8f);
    }
    const Wheels* set = car->wheels.Get();
    // Without wheels the target is 0, so the factor eases out instead of keeping its last value.
    skidCoef = set ? std::abs(set->GetSkidIntensity(limit)) : 0.0f;
    HandbrakeFactor = math::Clamp01(Easing::OutSine(HandbrakeFactor, skidCoef, handbrakeFactorSpeed * deltaTime));
}

void SkidCalculus::DriftTrigger(const Core::DriftGate& trigger) {
    handbrakeSideSlideEffect = trigger.sideSkid;
    // The limit is taken afresh from the road, so a start trigger on a road limit of 90 gives 27
    // and another action restores 90.
    const float limit = car ? car->CurrentRoadSettings()->autoDriftStartLimit : startAutoSkidIntensity;
    orgStartAutoSkidIntensity = limit;
    startAutoSkidIntensity = trigger.action == Core::DriftTriggerAction::Start ? limit * 0.3f : limit;
}

void SkidCalculus::SetManualRevStatus(Core::ManualRevStatus status) {
    if (!car) {
        return;
    }
    const bool player = car->IsPlayer();
    if (player && status != Core::ManualRevStatus::HighRPM) {
        // A player's start without high revs already has the values the tweens below end at, so it
        // needs none.
        burnoutSlipTime = burnoutSlipEffect = 0.25f;
        return;
    }
    burnoutSlipTime = player ? 0.6f : 0.1f;
    burnoutSlipEffect = player ? 0.55f : 0.1f;
    // Both settle to the plain start's values after the launch.
    for (float* field : {&burnoutSlipEffect, &burnoutSlipTime}) {
        // Two seconds of delay and one of tween bring both fields to 0.25 three seconds after the
        // call. The lambdas keep raw pointers into this module, so the tweens are tied to the car
        // whose controller owns it.
        engine::Tweens::To([field] { return *field; }, [field](float value) { *field = value; }, 0.25f, 1.0f)
            .SetDelay(2.0f)
            .SetTarget(*car);
    }
}

// The road-based fields are just starting values, as Update overwrites them from the road surface.
void SkidCalculus::Deserialize(const engine::Json& data) {
    sideSlideEffect = engine::JsonValue(data, "sideSlideEffect", sideSlideEffect);
    spinoutSlipEffect = engine::JsonValue(data, "spinoutSlipEffect", spinoutSlipEffect);
    handbrakeSideSlideEffect = engine::JsonValue(data, "handbrakeSideSlideEffect", handbrakeSideSlideEffect);
    handbrakeSpinoutSlipEffect = engine::JsonValue(data, "handbrakeSpinoutSlipEffect", handbrakeSpinoutSlipEffect);
    burnoutSlipTime = engine::JsonValue(data, "burnoutSlipTime", burnoutSlipTime);
    burnoutSlipEffect = engine::JsonValue(data, "burnoutSlipEffect", burnoutSlipEffect);
    startAutoSkidIntensity = engine::JsonValue(data, "startAutoSkidIntensity", startAutoSkidIntensity);
    handbrakeFactorSpeed = engine::JsonValue(data, "handbrakeFactorSpeed", handbrakeFactorSpeed);
}

} // namespace Module::Cars
