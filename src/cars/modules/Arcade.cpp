/*
 * Each frame Update turns pedals, steering, slide and road roughness into small local rotations of
 * three visual pivots. On the ground PedalPitch picks a pitch target for the player and
 * ShakeAndRock drives the roughness and body pivots; in the air or at low speed CalmDown eases the
 * roughness pivot back to rest. The angles are kept in members and eased from frame to frame, so
 * each pass starts from what the last one left. ManualRevEffect and StopShake write the suspension
 * pivot outside this loop, and StopShake disables the module while its tween owns that pivot.
 */
#include "cars/modules/Arcade.h"

#include "cars/controller/CarController.h"
#include "cars/modules/Inputs.h"
#include "cars/modules/SkidCalculus.h"
#include "cars/services/GameModeServices.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/Json.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "foundation/utils/Easing.h"

#include <cmath>

namespace Module::Cars {

namespace math = engine::math;
using engine::Vector3;

namespace {

void SetAngles(engine::Transform* pivot, const Vector3& angles) {
    if (pivot) {
        pivot->SetLocalEulerAngles(angles);
    }
}

// The pivot's local rotation toward the angles, linearly over the duration.
engine::Tween& RotateTo(engine::Transform& pivot, const Vector3& angles, float duration) {
    const engine::Quaternion target = engine::Quaternion::Euler(angles);
    return engine::Tweens::To([&pivot] { return pivot.LocalRotation(); },
                              [&pivot](engine::Quaternion value) { pivot.SetLocalRotation(value); }, target, duration)
        .SetEase(engine::Ease::Linear);
}

} // namespace

// A conditionLoseSteering of 0.1 leans the body 1.8 degrees; beyond about 0.22 either way the
// clamp holds it at 4.
float Arcade::WearLean() const {
    return math::Clamp(car->inputs->conditionLoseSteering * 18.0f, -4.0f, 4.0f);
}

void Arcade::Initialize(CarController* owner) {
    SubModule::Initialize(owner);
    // The factor multiplies whatever strength is present, so a second Initialize would raise it
    // again.
    roughnessStrengh *= 1.05f;
    Clear();
    if (!car) {
        return;
    }
    if (car->IsPlayer()) {
        // The player's lean is set at once after Clear has zeroed the pivot, otherwise the car
        // would visibly tilt into it over the first frames.
        pivotZ = WearLean();
        SetAngles(car->SuspensionPivot.Get(), {0.0f, 0.0f, pivotZ});
    }
    const bool drift = Core::GameModeServices::Current().IsDriftType();
    randZ = drift ? 0.5f : 1.0f;
    maxZ = drift ? 18.0f : 22.0f;
}

// pivotZ is kept, so the next Update of the player's car brings the lean back after the suspension
// pivot was zeroed here.
void Arcade::Clear() {
    gasWasPressed = false;
    pivotX = p2z = tempX = suspensionX = p2x = 0.0f;
    if (car) {
        SetAngles(car->SuspensionPivot.Get(), Vector3::Zero());
        SetAngles(car->GetRoughnessPivot(), Vector3::Zero());
    }
}

bool Arcade::IsSteering() const {
    return std::abs(car->inputs->GetSteeringInput()) > 0.5f;
}

bool Arcade::IsSteeringTimeout() const {
    return engine::Time::GameTimeFloat() >= lastSteeringTime + 0.3f;
}

void Arcade::Update(float deltaTime) {
    if (!Enabled() || !car) {
        return;
    }
    if (!car->AnyOnGround()) {
        suspensionX = 0.0f;
        // Forgetting the press makes a landing with the gas still held count as a new press, with
        // a fresh pitch kick.
        gasWasPressed = false;
        CalmDown(deltaTime);
    } else {
        if (car->IsPlayer()) {
            PedalPitch(deltaTime);
        }
        if (car->SpeedFactor > 0.15f) {
            ShakeAndRock(deltaTime);
        } else {
            CalmDown(deltaTime);
        }
    }
    if (car->IsPlayer()) {
        const float t = math::Clamp01(5.0f * deltaTime);
        // On the ground this is the second easing of pivotX in the frame, after the one in
        // PedalPitch. At 0.02 s the two cover 12% and then 10% of the gap, about 21% together.
        pivotX = math::Lerp(pivotX, suspensionX, t);
        pivotZ = math::Lerp(pivotZ, WearLean(), t);
        SetAngles(car->SuspensionPivot.Get(), {pivotX, 0.0f, pivotZ});
    }
}

// The order of the branches is a priority: gas hides both brakes, and forward braking hides
// reverse braking. The brakes act only on a moving car; at a standstill they leave the former
// target as it was.
void Arcade::PedalPitch(float deltaTime) {
    const Inputs& inputs = *car->inputs;
    const bool moving = car->SpeedFactor > 0.05f;
    if (inputs.gasPressed) {
        if (!gasWasPressed) {
            // A new press starts the target at -1, which the clamp below cuts to -0.5. The pitch
            // therefore holds at its limit until tempX has eased past -0.5 toward its small
            // resting value.
            tempX = -1.0f;
            gasWasPressed = true;
        }
        suspensionX = tempX;
        tempX = OstrelLib::Utils::Easing::Coserp(tempX, -0.05f * suspensionStrength, 10.0f * deltaTime);
    } else if (inputs.fwdBraking) {
        if (moving) {
            gasWasPressed = false;
            // This adds up every frame, and the clamp below is what bounds it. With a strength of
            // 1, one frame is enough to go from -0.5 to 0.5.
            suspensionX += suspensionStrength;
        }
    } else if (inputs.reverseBraking) {
        if (moving) {
            gasWasPressed = false;
            suspensionX -= suspensionStrength;
        }
    } else {
        gasWasPressed = false;
        suspensionX = inputs.isReversing ? suspensionX + suspensionStrength : 0.0f;
    }
    suspensionX = math::Clamp(suspensionX, -0.5f, 0.5f * suspensionStrength);
    pivotX = math::Lerp(pivotX, suspensionX, math::Clamp01(6.0f * deltaTime));
}

void Arcade::ShakeAndRock(float deltaTime) {
    const Inputs& inputs = *car->inputs;
    const Wheels* wheels = car->wheels.Get();
    engine::Random& random = engine::Random::Presentation();
    const bool handbrake = inputs.HandbrakeActive;
    const float speedFactor = car->SpeedFactor;
    const float t = engine::Time::GameTimeFloat();
    const float s = wheels ? wheels->SkidFactor() : 0.0f;
    const float m = math::Max(speedFactor, s);
    const float l = car->skidCalculus->SlideAmount;
    // A new random point comes every second frame; in between, the last values are scaled further,
    // which makes the shake swell rather than flicker.
    if (engine::Time::FrameCount() % 2 == 0) {
        const engine::Vector2 point = random.InsideUnitCircle();
        roughX = point.x;
        roughZ = point.y;
    }
    // The factor runs from 0.8 at rest to 1.4 at full speed, or 1.15 with the handbrake. At half
    // speed without it, it is 1.1.
    roughX *= 0.8f + ((handbrake ? 1.15f : 1.4f) - 0.8f) * math::Clamp01(speedFactor);
    driftX = -1.6f * s;
    const float skid = wheels ? wheels->GetSkidIntensity(20.0f) : 0.0f;
    // The rocking frequency rises from 5 to maxZ as the slide reaches 1: with maxZ 22, a slide of
    // 0.5 gives 13.5 radians per second. Without skid intensity the product is zero.
    driftZ = std::abs(l) * std::sin(t * (5.0f + math::Min(std::abs(l), 1.0f) * (maxZ - 5.0f))) * skid *
             random.Range(randZ, 2.25f);
    if (IsSteering()) {
        roughZ = lastBodyZ = inputs.GetSteeringInput() >= 0.0f ? 1.5f : -1.5f;
        lastSteeringTime = t;
    } else if (!IsSteeringTimeout()) {
        // For 0.3 s after steering ends, the roll returns to level, or stays on the last steered
        // side while the handbrake is held. After that the random roll takes over again.
        roughZ = handbrake ? lastBodyZ : 0.0f;
    } else if (!handbrake) {
        roughZ *= 1.3f;
    }
    roughX = math::Clamp(roughX, -1.5f, 1.7f);
    roughZ = math::Clamp(roughZ, -3.0f, 3.0f);
    driftX = math::Clamp(driftX, -1.2f, 0.0f);
    driftZ = math::Clamp(driftZ, -2.5f, 2.5f);
    const float k = handbrake ? m * 1.4f : m;
    // The easing rate goes from 3 to 10 per second with speed or skid, and the handbrake gets
    // there sooner. At k = 0.5 and 0.02 s the step is 0.13.
    const float ease = math::Clamp01((3.0f + 7.0f * math::Min(k, 1.0f)) * deltaTime);
    const float roughness = car->CurrentRoadSettings()->roughness;
    // The floors keep some motion on smooth roads: at least 30% of the pitch and 70% of the roll.
    const float a = math::Clamp(roughness, 0.3f, 1.0f);
    const float b = math::Clamp(roughness, 0.7f, 1.0f);
    driftX *= a;
    driftZ *= b;
    p2x = math::LerpAngle(p2x, driftX, ease);
    p2z = math::LerpAngle(p2z, driftZ, ease);
    // The scale is applied to the written angles alone; p2x, p2z, bX and bZ stay unscaled, so it
    // does not compound over the frames.
    const float scale = fpsSens * (roughnessStrengh - aspectRoughness);
    SetAngles(car->GetRoughnessPivot(), {p2x * scale, 0.0f, p2z * scale});
    roughX *= a;
    roughZ *= b;
    bX = math::LerpAngle(bX, roughX, ease);
    bZ = math::LerpAngle(bZ, roughZ, ease);
    SetAngles(car->GetBodyPivot(), {bX * scale, 0.0f, bZ * scale});
}

// Both angles and the pivot's position decay by the same share, 4% of what is left at 0.02 s. The
// angles decay even without a pivot.
void Arcade::CalmDown(float deltaTime) {
    const float t = math::Clamp01(2.0f * deltaTime);
    p2z = math::LerpAngle(p2z, 0.0f, t);
    p2x = math::LerpAngle(p2x, 0.0f, t);
    if (engine::Transform* pivot = car->GetRoughnessPivot()) {
        pivot->SetLocalEulerAngles({p2x, 0.0f, p2z});
        pivot->SetLocalPosition(Vector3::Lerp(pivot->LocalPosition(), Vector3::Zero(), t));
    }
}

// It has to be called every frame: it reads the angles back from the pivot and moves them by a
// share of the frame time.
void Arcade::ManualRevEffect(bool hasPressed) {
    engine::Transform* pivot = car ? car->SuspensionPivot.Get() : nullptr;
    if (!pivot) {
        return;
    }
    const float frame = engine::Time::DeltaTime();
    const Vector3 e = pivot->LocalEulerAngles();
    // The shortest difference is needed because an angle read back as 356 means the same as -4; a
    // plain subtraction would turn the body the long way round.
    const float dx = math::DeltaAngle(e.x, hasPressed ? -4.0f : 0.0f);
    float y = e.y;
    float z = e.z;
    if (car->IsPlayer()) {
        // Storing the lean in pivotZ lets Update go on from the same roll.
        z = pivotZ = WearLean();
        const float yaw = hasPressed ? engine::Random::Presentation().InsideUnitCircle().y * 12.0f : 0.0f;
        y = math::LerpAngle(e.y, yaw, 1.22f * frame);
    }
    pivot->SetLocalEulerAngles({e.x + math::Clamp01(1.23f * frame) * dx, y, z});
}

void Arcade::StopShake(bool overRPM) {
    (void)overRPM;
    // While disabled, Update returns early and cannot overwrite the tween's rotation of the same
    // pivot.
    SetEnabled(false);
    engine::Transform* pivot = car ? car->SuspensionPivot.Get() : nullptr;
    if (!pivot) {
        SetEnabled(true);
        return;
    }
    engine::Sequence& sequence = engine::Tweens::Sequence();
    // The settling takes 0.47 s in all and keeps the lean in both steps. The tweens hold the pivot
    // by reference, so it must outlive them.
    sequence.Append(RotateTo(*pivot, {-1.3f, 0.0f, pivotZ}, 0.15f));
    sequence.Append(RotateTo(*pivot, {0.0f, 0.0f, pivotZ}, 0.32f));
    sequence.AppendCallback([this] {
        if (engine::Transform* target = car ? car->RallyCameraTarget.Get() : nullptr) {
            target->SetParent(&car->GetTransform(), false);
        }
        SetEnabled(true);
    });
    sequence.SetTarget(*car);
}

// The present values serve as fallbacks. Data loaded after Initialize would replace the strength
// that Initialize raised by 5%.
void Arcade::Deserialize(const engine::Json& data) {
    suspensionStrength = engine::JsonValue(data, "suspensionStrength", suspensionStrength);
    roughnessStrengh = engine::JsonValue(data, "roughnessStrengh", roughnessStrengh);
    fpsSens = engine::JsonValue(data, "fpsSens", fpsSens);
    aspectRoughness = engine::JsonValue(data, "aspectRoughness", aspectRoughness);
}

} // namespace Module::Cars
