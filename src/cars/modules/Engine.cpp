/*
 * Turns the car's pedals, speed and gear into wheel torque and adds the body forces that keep it
 * on the road. Initialize or SetForAI loads the catalogue figures, and FitRevLimit then ties
 * engine speed to top speed, so it has to follow a change of those figures. Update moves the
 * centre of mass and picks the gear, whose ratio the physics steps use for rpm, torque and the rev
 * limit. FixedUpdate writes the torques to the wheels, then pushes, turns or caps the rigid body.
 * Start boosts and drift gates act through the shared multiplier and maxMotorTorque.
 */
#include "cars/modules/Engine.h"

#include "cars/catalogue/BodyPart.h"
#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "cars/catalogue/CarSpeedGroupSettings.h"
#include "cars/controller/CarController.h"
#include "cars/modules/Assists.h"
#include "cars/modules/Inputs.h"
#include "cars/modules/SkidCalculus.h"
#include "cars/presentation/CarPresentationServices.h"
#include "cars/presentation/CarVisualsSeam.h"
#include "cars/race/CarRacer.h"
#include "cars/services/GameModeServices.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/physics/RigidBody.h"
#include "engine/tasks/Awaiters.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "foundation/input/InputManager.h"
#include "foundation/utils/Easing.h"
#include "foundation/utils/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace Module::Cars {

namespace math = engine::math;
using engine::Vector3;
using OstrelLib::Utils::Easing;

namespace {

// The engine speed is scaled so that the top gear reaches the rev limit a little above the top speed, and the limit
// takes the torque away over its last 4 %: a car at full throttle settles at its top speed.
constexpr float RevLimitBand = 0.04f;
constexpr float RevLimitHeadroom = 1.02f;
constexpr float SlowDownBrakeTorque = 1500.0f;

// The catalogue gives torque over engine speed in rpm; the engine reads a factor over (rpm - min) / max. A curve
// already in that form (times within 0..1) is kept.
engine::AnimationCurve ToTorqueFactor(const engine::AnimationCurve& torque, float minRpm, float maxRpm) {
    const auto& keys = torque.Keys();
    if (keys.empty() || keys.back().time <= 1.0f || maxRpm <= 0.0f) {
        return torque;
    }
    float peak = 0.0f;
    for (const engine::Keyframe& key : keys) {
        peak = std::max(peak, key.value);
    }
    if (peak <= 0.0f) {
        return torque;
    }
    std::vector<engine::Keyframe> factors;
    // Both axes shrink, so the tangents are rescaled with them: with maxRpm 8000, minRpm 1000 and
    // a peak of 400, slope is 20 and a key at 5000 rpm and 300 becomes (0.5, 0.75).
    const float slope = maxRpm / peak;
    for (const engine::Keyframe& key : keys) {
        factors.emplace_back((key.time - minRpm) / maxRpm, key.value / peak, key.inTangent * slope,
                             key.outTangent * slope);
    }
    return engine::AnimationCurve(std::move(factors));
}

} // namespace

float Engine::TopSpeed() {
    if (_topSpeed == 0.0f) {
        // From km/h to m/s on first use, then kept: 180 becomes 50.
        _topSpeed = topSpeedKMH * 0.2777778f;
    }
    return _topSpeed;
}

float Engine::RPM() const {
    const CarController* owner = car.Get();
    if (!owner) {
        return minRPM;
    }
    return math::Clamp(owner->velocityMagnitude / circumference * gearRatio * effectiveGearRatio * rpmScale, minRPM,
                       maxRPM);
}

// Changes realRPM on each call: off the gas it falls toward idle by a share of the frame time, so
// an extra call in a frame makes it fall faster; on the gas it jumps to the computed value.
float Engine::RealRPM() {
    const CarController* owner = car.Get();
    if (owner && !owner->inputs->gasPressed) {
        realRPM = math::Lerp(realRPM, minRPM, math::Clamp01(0.3f * engine::Time::DeltaTime()));
    } else {
        realRPM = RPM();
    }
    return realRPM;
}

float Engine::SoundRPM() {
    const CarController* owner = car.Get();
    if (!owner || owner->State() == RaceState::None || owner->State() == RaceState::Finished) {
        return _soundRPM;
    }
    return std::max(_soundRPM, RealRPM());
}

// Set-up.

void Engine::Initialize(CarController* owner) {
    SubModule::Initialize(owner);
    ResetWheels();
    SetInited(false);
    shiftingReleaseTimer = 0.0f;
    circumference = 0.10471976f;
    const Car* data = car ? car->Data : nullptr;
    if (car && car->IsPlayer() && data) {
        const bool drift = Core::GameModeServices::Current().IsDriftType();
        const CarSpecs& bonus = CarDB::GetSpecs(CarGroup::BONUS);
        const int bonusLevel = Core::GameModeServices::Current().IsLoopChapter() ? 2 : 1;
        const CarSpeedGroupSettings* profile = drift ? bonus.GetSpeedProfile() : data->GetSpeedProfile();
        // In drift modes the player drives with the bonus group's figures, level 2 in a loop
        // chapter and 1 otherwise, whatever the car's own data says.
        CopySpec(drift ? bonus.GetUpgradeSpecs(bonusLevel) : data->GetUpgradeSpecs(), profile);
        const CarSpeedProfileType type = profile ? profile->speedProfileType : CarSpeedProfileType::SLOW;
        const bool fast = type == CarSpeedProfileType::FAST || type == CarSpeedProfileType::VERYFAST;
        // ApplyTorques adds handbrake torque only for a value above 1, so fast cars get none.
        manualHandbrakeTorque = fast ? 1.0f : 1.1f;
    }
    FitRevLimit();
    // Needs the copied figures, since TopSpeed keeps its first result. A limit that is already set
    // stays.
    if (clampToSpeed == 0.0f) {
        clampToSpeed = TopSpeed();
    }
    SetInited(true);
}

void Engine::SetForAI(int carUpgradeLevel) {
    const Car* data = car ? car->Data : nullptr;
    if (!data) {
        return;
    }
    CopySpec(data->GetUpgradeSpecs(math::Clamp(carUpgradeLevel, 0, 3)), data->GetSpeedProfile());
    FitRevLimit();
}

void Engine::CopySpec(const UpgradeSpecs& spec, const CarSpeedGroupSettings* profile) {
    maxMotorTorque = orgMaxMotorTorque = static_cast<float>(spec.motorTorque);
    topSpeedKMH = spec.topSpeedKMH;
    minRPM = static_cast<float>(spec.minRPM);
    maxRPM = static_cast<float>(spec.maxRPM);
    effectiveGearRatio = spec.gearRatio;
    if (spec.curve) {
        // Uses minRPM and maxRPM, so they are copied first. Without a curve or a profile the
        // present values stay.
        motorCurve = ToTorqueFactor(*spec.curve, minRPM, maxRPM);
    }
    if (profile) {
        maxBrakeTorque = profile->brakeTorque;
        turboEnginePower = profile->turboEnginePower;
    }
}

// Picks rpmScale so that the last gear reaches maxRPM at 1.02 times the top speed; circumference
// cancels out. At the top speed itself the rpm is then 1 / 1.02 = 98 % of maxRPM, where RevLimit
// still passes about half the torque. The top gear must therefore be last in the list. Missing
// gears or a zero speed give a neutral scale of 1.
void Engine::FitRevLimit() {
    const float topSpeed = topSpeedKMH * 0.2777778f * RevLimitHeadroom;
    const float topGear = gearRatios.empty() ? 0.0f : gearRatios.back() * effectiveGearRatio;
    rpmScale = topSpeed > 0.0f && topGear > 0.0f ? maxRPM * circumference / (topSpeed * topGear) : 1.0f;
}

void Engine::SetEnabled(bool enable) {
    SubModule::SetEnabled(enable);
    if (car) {
        ResetWheels();
    }
}

void Engine::Clear() {
    if (Inited()) {
        ResetWheels();
    }
}

void Engine::ResetWheels() {
    Wheels* set = car ? car->wheels.Get() : nullptr;
    if (!set) {
        return;
    }
    set->ApplyBrakeTorque(0.0f);
    set->ApplyTorque(0.0f);
    set->ApplyRollingFriction(0.0f);
}

void Engine::SetMotorTorque(float amount) {
    // Only the first call saves, so repeated changes still reset to the torque from before them.
    if (orgMotorTorque == 0.0f) {
        orgMotorTorque = maxMotorTorque;
    }
    maxMotorTorque = amount;
}

void Engine::ResetMotorTorque() {
    if (orgMotorTorque > 0.0f) {
        maxMotorTorque = orgMotorTorque;
    }
}

// Per frame.

void Engine::Update(float deltaTime) {
    if (!Enabled() || !car) {
        return;
    }
    WeightTransfer(deltaTime);
    Gearbox(deltaTime);
}

void Engine::WeightTransfer(float deltaTime) {
    CarController& owner = *car;
    if (owner.IsRecovering()) {
        owner.ResetCOM();
        return;
    }
    engine::Transform* marker = owner.COM.Get();
    const Inputs& inputs = *owner.inputs;
    const SkidCalculus& skid = *owner.skidCalculus;
    const float t = engine::Time::GameTimeFloat();
    const bool tilt = owner.Tuning().tilt;
    const bool handbrake = inputs.HandbrakeActive;
    const float q = Easing::OutQuint(-0.1f, -0.22f, skid.HandbrakeFactor);
    const float s = math::Clamp01(owner.SpeedFactor);
    // Without tilt this runs from -0.123 at rest to +0.006 at full speed. With comZ added, the
    // clamp further down holds the result between -0.1 and +0.006 around the original position.
    const float z0 = tilt ? 0.24f * s - 0.04f : 0.129f * s - 0.123f;
    const bool snowy = owner.Tuning().snowy;
    if (!owner.IsPlayer() || owner.driver == Driver::AutoPilot || tilt || owner.inDriftZone || snowy) {
        if (!math::Approximately(forwardWeight, 0.0f)) {
            forwardWeight = 0.0f;
        }
    } else if (OstrelLib::Utils::MathUtil::Approx(std::abs(inputs.steeringInput), 0.015f, 0.015f) && !handbrake) {
        const bool asphalt = owner.CurrentRoadSettings()->ground == Core::GroundType::Asphalt;
        const float a = asphalt ? 0.09f : 0.11f;
        const float d = asphalt ? 0.03f : 0.07f;
        // Driving nearly straight: on asphalt this is 0.0906 at a skidCoef of 1, rising to 0.12 as
        // it falls to 0.02 or below.
        forwardWeight = a + d * math::Clamp01(1.02f - skid.skidCoef);
    } else {
        forwardWeight = math::Lerp(forwardWeight, 0.01f, math::Clamp01(5.0f * deltaTime));
    }
    const float k = math::Clamp01(3.0f * deltaTime * (owner.SpeedFactor + 0.5f));
    dynamicCOMPosition = Vector3::Lerp(dynamicCOMPosition, {0.0f, q, owner.Tuning().comZ + z0}, k);
    if (!marker) {
        return;
    }
    const Vector3 o = owner.COM_OriginalPosition;
    float z = math::Clamp(o.z + dynamicCOMPosition.z, o.z - 0.1f, o.z + 0.006f);
    if (owner.IsPlayer() && owner.driver == Driver::Player) {
        if (owner.inDriftZone) {
            if (tilt) {
                z += -0.008f;
            } else {
                z += inputs.steeringInputTime + 0.4f < t ? 0.045f : -0.006f;
            }
        } else if (inputs.steeringInputTime + (handbrake ? 1.7f : 0.2f) < t) {
            z += tilt ? 0.1f : 0.15f;
        }
    }
    const Vector3 local(o.x + dynamicCOMPosition.x, o.y + dynamicCOMPosition.y, z + forwardWeight);
    marker->SetLocalPosition(local);
    if (owner.Rigid && owner.Rigid->CenterOfMass().SqrMagnitude() != local.SqrMagnitude()) {
        owner.Rigid->SetCenterOfMass(local);
    }
}

bool Engine::ManualRevRunning() const {
    return car && car->manualRevRunning;
}

void Engine::Gearbox(float deltaTime) {
    if (ManualRevRunning()) {
        return;
    }
    const float rpm = RPM();
    const int lastGear = static_cast<int>(gearRatios.size()) - 1;
    // At most one gear per frame, and no upshift while the wheels skid. The rpm still belongs to
    // the old ratio, since gearRatio is updated at the end.
    if (rpm >= 0.95f * maxRPM && !car->IsMovingReverseDir()) {
        const float spin = car->wheels ? car->wheels->GetSkidIntensity(200.0f) : 0.0f;
        if (currentGear < lastGear && std::abs(spin) < 1.0f) {
            isShifting = true;
            shiftingReleaseTimer = 0.0f;
            ++currentGear;
            if (car->IsPlayer()) {
                OnGearShift.Invoke();
            }
        }
    } else {
        // With maxRPM 8000, gearRatio 16 and effectiveGearRatio 4 the threshold is 2000. A shift
        // from ratio 20 to 16 at 7600 rpm lands at 6080, far above it, so the box does not shift
        // straight back.
        const float threshold = math::Clamp(maxRPM / gearRatio * effectiveGearRatio, minRPM, maxRPM);
        if (rpm < threshold && currentGear > 0) {
            --currentGear;
            if (car->IsPlayer()) {
                OnGearShift.Invoke();
            }
        }
    }
    if (isShifting) {
        shiftingReleaseTimer += deltaTime;
        if (shiftingReleaseTimer >= shiftingTimeoutSec) {
            isShifting = false;
            shiftingReleaseTimer = 0.0f;
        }
    }
    if (currentGear >= 0 && currentGear <= lastGear) {
        gearRatio = gearRatios[static_cast<std::size_t>(currentGear)];
    }
}

// Per physics step.

void Engine::FixedUpdate(float deltaTime) {
    (void)deltaTime;
    if (!Enabled() || !car) {
        return;
    }
    if (!car->IsPlayer()) {
        AITorqueHack = math::Clamp(AITorqueHack, 0.05f, 2.0f);
    }
    ApplyTorques();
    if (!car->IsRecovering()) {
        DownForce();
    }
    HandbrakeTorque();
    AirStabilisation();
    SpeedCap();
}

float Engine::RevLimit() const {
    const CarController& owner = *car;
    const float rpm = owner.velocityMagnitude / circumference * gearRatio * effectiveGearRatio * rpmScale;
    // With maxRPM 8000 the band is 320 rpm wide: 7840 passes half the torque, 8000 and above none.
    return maxRPM > 0.0f ? math::Clamp01((maxRPM - rpm) / (RevLimitBand * maxRPM)) : 1.0f;
}

float Engine::GetMotorTorqueVsSpeed() {
    const CarController& owner = *car;
    const Inputs& inputs = *owner.inputs;
    // The brake pedal wins over the gas. Below a forward velocity of 1 it drives backwards at up
    // to half torque; above that the motor gives nothing and GetBrakeTorque does the slowing.
    if (inputs.brakePressed) {
        return owner.localForwardVelocity < 1.0f ? inputs.brakeInput * (-0.5f * MotorTorquePerWheel()) : 0.0f;
    }
    float torque = MotorTorquePerWheel();
    if (!owner.IsTurboTimeout) {
        torque *= Easing::OutQuad(1.1f, turboEnginePower, 1.0f - owner.SpeedFactor);
    }
    if (owner.IsPlayer() && owner.RacerData()) {
        // Wear counts below a condition of about 0.38: at 0.25 or less e is held at 0 and the
        // torque drops to 96 %, or 95 % with the turbo running.
        const float e = (owner.RacerData()->GetCondition(BodyPart::Engine) - 0.25f) / 0.13f;
        if (e < 1.0f) {
            torque *= Easing::InQuart(owner.IsTurboRunning() ? 0.95f : 0.96f, 1.0f, std::max(e, 0.0f));
        }
    }
    // The same axis as ToTorqueFactor builds, so idle reads the curve at 0.
    const float speed = maxRPM != 0.0f ? (RPM() - minRPM) / maxRPM : 0.0f;
    return torque * motorCurve.Evaluate(speed) * RevLimit() * inputs.accelInput;
}

// The order of the cases matters: gas while rolling backwards brakes first, releasing both pedals
// leaves a drag, and reversing frees the wheels so the negative motor torque can move the car.
// With 1000 per wheel, coasting gives 3 forwards and 200 backwards, full braking 1000, or 1250
// without assists.
float Engine::GetBrakeTorque() {
    const CarController& owner = *car;
    const Inputs& inputs = *owner.inputs;
    const float b = BrakeTorquePerWheel();
    const bool backwards = owner.IsMovingReverseDir();
    if (backwards && inputs.gasPressed) {
        return b * inputs.accelInput;
    }
    if (!inputs.gasPressed && !inputs.brakePressed) {
        return b * (backwards ? 0.2f : 0.003f);
    }
    if (inputs.isReversing) {
        return 0.0f;
    }
    return b * inputs.brakeInput * (owner.Tuning().assists ? 1.0f : 1.25f);
}

void Engine::ApplyTorques() {
    CarController& owner = *car;
    Wheels* set = owner.wheels.Get();
    if (!set || !set->IsEnabled()) {
        return;
    }
    if (owner.State() == RaceState::Finished && owner.finishStyle == FinishStyle::SlowDown) {
        set->ApplyTorque(0.0f);
        set->ApplyBrakeTorque(SlowDownBrakeTorque);
        return;
    }
    float f = 1.0f;
    if (!owner.IsPlayer()) {
        if (AITorqueHack <= 0.0f) {
            AITorqueHack = 0.05f;
        }
        f = AITorqueHack;
    } else if (owner.inputs->HandbrakeManual()) {
        handbrakeTorqueFactor = manualHandbrakeTorque;
        const float handbrake = owner.skidCalculus->HandbrakeFactor;
        f = manualHandbrakeTorque > 1.0f && handbrake > 0.7f ? Easing::InSine(1.0f, manualHandbrakeTorque, handbrake)
                                                             : 1.0f;
    } else {
        handbrakeTorqueFactor = 1.0f;
    }
    set->ApplyTorque(GetMotorTorqueVsSpeed() * revStartMult * f);
    // A rival helped above 1 gets brakes to match: 1.5 scales motor and brakes alike, while 0.5
    // halves only the motor.
    set->ApplyBrakeTorque(GetBrakeTorque() * (!owner.IsPlayer() && f > 1.0f ? f : 1.0f));
}

// Pushes along the car's own down axis, so on banked road it presses into the surface. The force
// scales with mass: 1200 kg reversing on its wheels without the handbrake gets 0.5 * 1200 = 600.
void Engine::DownForce() {
    CarController& owner = *car;
    if (!owner.Rigid) {
        return;
    }
    const bool backwards = owner.IsMovingReverseDir();
    const float limit = TopSpeed() * (backwards ? 0.6f : 0.9f);
    const float s = limit == 0.0f ? 0.0f : math::Clamp01(owner.GetSpeed() / limit);
    const float f = backwards ? 0.5f : Easing::CurveFactor(s);
    const int grounded = owner.wheels ? owner.wheels->GroundedWheels() : 0;
    const float k = grounded == 0 ? 0.5f : (owner.inputs->HandbrakeActive ? 1.2f : 1.0f);
    owner.Rigid->AddForce(owner.GetTransform().Up() * -(f * owner.GetMass() * k));
}

void Engine::HandbrakeTorque() {
    CarController& owner = *car;
    const Inputs& inputs = *owner.inputs;
    const int grounded = owner.wheels ? owner.wheels->GroundedWheels() : 0;
    if (!inputs.HandbrakePressed || owner.IsRecovering() || grounded < 3 || !owner.Rigid) {
        return;
    }
    // With no raw steering, the assist's steering turns the slide instead, doubled and held within
    // -1..1: 0.3 counts as 0.6.
    const float steer =
        inputs.steerRaw != 0.0f ? inputs.steeringInput : math::Clamp(2.0f * owner.assists->SteeringInput, -1.0f, 1.0f);
    const float k = inputs.HandbrakeManual() ? 0.2f : 0.1f;
    owner.Rigid->AddTorque(Vector3::Up() * (steer * (k * owner.GetMass()) * owner.SpeedFactor));
}

// Grows over the first second and then holds: 0.25 s gives 0.5, 1 s or more gives 2.
float Engine::AirStabilisationFactor(float airborneSeconds) {
    return airborneSeconds < 0.0f ? 0.0f : 2.0f * std::min(airborneSeconds, 1.0f);
}

void Engine::AirStabilisation() {
    CarController& owner = *car;
    const int grounded = owner.wheels ? owner.wheels->GroundedWheels() : 0;
    if (grounded == 4 || owner.IsRecovering()) {
        startFlyTime = 0.0f;
        return;
    }
    const float t = engine::Time::GameTimeFloat();
    // 0 stands for on the ground; fewer than four touching wheels already start the clock.
    if (startFlyTime == 0.0f) {
        startFlyTime = t;
    }
    const float k = AirStabilisationFactor(t - startFlyTime) * owner.GetMass();
    // The cross product is the axis that turns the car's up toward the world's, sized by the sine
    // of the lean, so a level car gets no torque.
    const Vector3 torque = Vector3::Cross(owner.GetTransform().Up(), Vector3::Up()) * k;
    if (owner.Rigid && torque != Vector3::Zero()) {
        owner.Rigid->AddTorque(torque);
    }
}

// A hard limit on velocity, applied while IsTurboTimeout is set. Reverse ends at 60 % of top
// speed. Forwards, a player is capped at 125 % with the turbo running and at clampToSpeed in a
// drift zone; otherwise the rev limit has to do. Rivals use clampToSpeed, raised by an
// AITorqueHack above 1: a limit of 50 becomes 60 at 1.2 but stays 50 at 0.8.
void Engine::SpeedCap() {
    CarController& owner = *car;
    if (!owner.IsTurboTimeout || !owner.Rigid) {
        return;
    }
    const float speed = owner.GetSpeed();
    float limit = 0.0f;
    if (owner.IsMovingReverseDir()) {
        limit = 0.6f * TopSpeed();
    } else {
        limit = clampToSpeed == 0.0f ? TopSpeed() : clampToSpeed;
        if (owner.IsPlayer()) {
            if (owner.IsTurboRunning()) {
                limit = 1.25f * TopSpeed();
            } else if (!owner.inDriftZone) {
                return;
            }
        } else if (AITorqueHack >= 1.0f) {
            limit *= AITorqueHack;
        }
    }
    if (speed > limit) {
        owner.Rigid->SetVelocity(owner.Rigid->Velocity().Normalized() * limit);
    }
}

// Race start and segments.

void Engine::SetManualRevStatus(Core::ManualRevStatus status) {
    if (!car) {
        return;
    }
    if (status == Core::ManualRevStatus::Success) {
        StartBoost();
    } else {
        revStartMult = 1.0f;
    }
    if (car->IsPlayer()) {
        SoundRamp(status).Forget();
    } else {
        _soundRPM = 0.0f;
    }
}

void Engine::StartBoost() {
    float duration = 0.5f;
    if (car->IsPlayer()) {
        revStartMult = Core::GameModeServices::Current().IsVSMode() ? 2.0f : 1.5f;
    } else {
        const Core::CarRacer* player = Core::CarRacer::player;
        const Core::CarRacer* rival = car->RacerData();
        // Positive when the player's car is better upgraded, which gives the rival a stronger
        // start: player 3 against rival 1 is a gap of 2 and a factor of 1.75. A missing racer
        // counts as level 0.
        const int gap = (player ? player->carUpgradeLevel : 0) - (rival ? rival->carUpgradeLevel : 0);
        if (gap == 0) {
            revStartMult = 1.45f;
            duration = 1.0f;
        } else if (gap >= 2) {
            revStartMult = 1.75f;
            duration = 0.65f;
        } else if (gap == 1) {
            revStartMult = 1.66f;
            duration = 0.65f;
        } else {
            revStartMult = 1.55f;
            duration = 1.0f;
        }
    }
    // Delay and fade share the duration: 0.5 holds the boost for half a second and eases it to 1
    // over the next. The lambdas write through this, so the engine must outlive the tween.
    engine::Tweens::To([this] { return revStartMult; }, [this](float value) { revStartMult = value; }, 1.0f, duration)
        .SetDelay(duration)
        .SetEase(engine::Ease::InQuad)
        .OnComplete([this] { revStartMult = 1.0f; })
        .SetTarget(*car);
}

engine::Task<void> Engine::SoundRamp(Core::ManualRevStatus status) {
    const float top = 0.95f * maxRPM;
    const float low = 2.0f * minRPM;
    // With minRPM 1000, maxRPM 8000 and revs of 7000, HighRPM starts at 5950 and any other status
    // at 2800, within 2000..7600.
    _soundRPM = math::Clamp(_soundRPM * (status == Core::ManualRevStatus::HighRPM ? 0.85f : 0.4f), low, top);
    const engine::CancellationToken token = car->GetCancellationTokenOnDestroy();
    try {
        while (car) {
            const float frame = engine::Time::DeltaTime();
            // The real engine has caught up; 0 lets the real rpm win in SoundRPM again.
            if (RPM() >= _soundRPM) {
                _soundRPM = 0.0f;
                co_return;
            }
            const Inputs& inputs = *car->inputs;
            if (inputs.gasPressed) {
                _soundRPM = _soundRPM < 0.99f * top
                                ? math::Lerp(_soundRPM, top, math::Clamp01(frame * inputs.accelInput))
                                : RPM();
            } else if (_soundRPM > 0.99f * low) {
                _soundRPM = math::Lerp(_soundRPM, low, math::Clamp01(0.5f * frame));
            } else {
                _soundRPM = 0.0f;
                co_return;
            }
            co_await engine::NextFrame(token);
        }
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
}

void Engine::DriftTrigger(const Core::DriftGate& trigger) {
    const float view = CarPresentationServices::Current().IsFPS() ? 1.5f : 1.0f;
    // Multiplies from the saved base, so passing several gates does not compound: 400 at 1.2 gives
    // 480, or 720 in first-person view.
    if (orgMaxMotorTorque > 0.0f) {
        maxMotorTorque = orgMaxMotorTorque * trigger.torqueMult * view;
        return;
    }
    if (!car) {
        return;
    }
    const float torqueMult = trigger.torqueMult;
    // With no base yet, the torque present one second later becomes the base. The gate's factor is
    // copied into the call, because the trigger reference may not last that long.
    engine::Tweens::DelayedCall(
        1.0f,
        [this, torqueMult, view] {
            orgMaxMotorTorque = maxMotorTorque;
            maxMotorTorque = torqueMult * orgMaxMotorTorque * view;
        },
        true)
        .SetTarget(*car);
}

// A missing key keeps the present value. CopySpec leaves gearRatios and clampToSpeed alone, so
// these matter for catalogue cars too.
void Engine::Deserialize(const engine::Json& data) {
    topSpeedKMH = engine::JsonValue(data, "topSpeedKMH", topSpeedKMH);
    maxMotorTorque = engine::JsonValue(data, "maxMotorTorque", maxMotorTorque);
    maxBrakeTorque = engine::JsonValue(data, "maxBrakeTorque", maxBrakeTorque);
    minRPM = engine::JsonValue(data, "minRPM", minRPM);
    maxRPM = engine::JsonValue(data, "maxRPM", maxRPM);
    effectiveGearRatio = engine::JsonValue(data, "effectiveGearRatio", effectiveGearRatio);
    gearRatios = engine::JsonValue(data, "gearRatios", gearRatios);
    if (gearRatios.empty()) {
        engine::Log::Warning("An engine without gears gets the default gearbox");
        // With these ratios first gear reaches the rev limit at 1.02 * 5.5 / 20 = 28 % of the top
        // speed.
        gearRatios = {20.0f, 16.0f, 12.0f, 9.0f, 7.0f, 5.5f};
    }
    motorCurve = engine::JsonValue(data, "motorCurve", motorCurve);
    clampToSpeed = engine::JsonValue(data, "clampToSpeed", clampToSpeed);
}

} // namespace Module::Cars
