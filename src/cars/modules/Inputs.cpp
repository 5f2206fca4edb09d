/*
 * Turns the player's controls or the autopilot's into the throttle, brake, steering and handbrake
 * state of one car. Each Update takes one set of controls, blends in the assists and turbo,
 * settles the handbrake, steers the wheels and, when the player drives, works out reversing and
 * the stop lights. Reversing is decided last, so the blending and the handbrake see the previous
 * frame's result. Recovering or crashing clears the state instead of forming new inputs.
 */
#include "cars/modules/Inputs.h"

#include "cars/catalogue/BodyPart.h"
#include "cars/controller/CarController.h"
#include "cars/modules/Assists.h"
#include "cars/modules/ControlsRecording.h"
#include "cars/modules/ControlsSource.h"
#include "cars/modules/SkidCalculus.h"
#include "cars/presentation/CarSoundSeam.h"
#include "cars/race/CarRacer.h"
#include "cars/race/TrackView.h"
#include "cars/services/GameModeServices.h"
#include "cars/wheels/Wheels.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Json.h"
#include "engine/math/MathFunctions.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "foundation/input/InputManager.h"
#include "foundation/utils/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace Module::Cars {

namespace math = engine::math;

namespace {

constexpr float WearLimit = 0.33f;
constexpr float DefaultAutomaticHold = 2.0f;

} // namespace

Inputs::Inputs() : source(std::make_unique<InputLayerControls>()) {}

Inputs::~Inputs() = default;

// Takes ownership and destroys the previous source. FormInputs needs a source whenever the
// autopilot is not driving.
void Inputs::SetControlsSource(std::unique_ptr<ControlsSource> value) {
    source = std::move(value);
}

void Inputs::Initialize(CarController* owner) {
    SubModule::Initialize(owner);
    if (car && car->IsPlayer()) {
        ApplyWearPull();
    }
}

// Worn tyres or drivetrain give a constant sideways pull, set by whichever is in worse condition.
// Tyres pull to the negative side with weight 0.8, the drivetrain to the positive side with 0.6.
// Tyres at 0.11 as the worst part give (1 - 0.32) * -1 * 0.8 = -0.544.
void Inputs::ApplyWearPull() {
    const Core::CarRacer* racer = car->RacerData();
    if (!racer) {
        return;
    }
    const float tyres = racer->GetCondition(BodyPart::Tires);
    const float drivetrain = racer->GetCondition(BodyPart::Drivetrain);
    const float worst = std::min(tyres, drivetrain);
    // std::min returns one of its two arguments unchanged, so the exact comparison holds; a tie
    // goes to the tyres.
    const bool tyresWorst = worst == tyres;
    conditionLoseSteeringSide = tyresWorst ? -1.0f : 1.0f;
    if (worst < WearLimit) {
        conditionLoseSteering =
            (1.0f - math::Clamp01(worst * 0.32f / 0.11f)) * conditionLoseSteeringSide * (tyresWorst ? 0.8f : 0.6f);
    }
}

// Enabling has no effect on the flag before Initialize, but the hold time is still copied. The
// drift race steering factor is worked out on the first call only, whichever way that call
// switches.
void Inputs::SetEnabled(bool enable) {
    if (!enable) {
        SetEnabledFlag(false);
        Clear();
    } else if (Inited()) {
        SetEnabledFlag(true);
    }
    _handbrakeDuration = handbrakeDuration;
    if (setted) {
        return;
    }
    setted = true;
    const TrackView* track = TrackView::Current();
    const bool driftRace = Core::GameModeServices::Current().IsDriftType();
    driftTypeMult = driftRace && track && track->driftMultiplier > 0.9f ? track->driftMultiplier : 1.0f;
}

void Inputs::Clear() {
    // InputManager is shared, so clearing a rival's car must not wipe the player's input.
    // manualRevInput is left alone here, so the throttle of a rolling start survives a Clear.
    if (car && car->IsPlayer()) {
        InputManager::Clear(true);
    }
    HandbrakePressed = HandbrakeActive = wasMovingReverseDir = false;
    steerAngle = accelRaw = steerRaw = accelInput = brakeInput = steeringInput = 0.0f;
    gasPressed = brakePressed = fwdBraking = reverseBraking = isReversing = isBraking = false;
    userSteeringInput = userAccelInput = userBrakeInput = reverseTimer = TurboInput = 0.0f;
    lastHandbrakeTime = steeringInputTime = 0.0f;
    _handbrakeDuration = 1.0f;
    controls = {};
}

void Inputs::Deserialize(const engine::Json& data) {
    maxSteeringAngle = engine::JsonValue(data, "maxSteeringAngle", maxSteeringAngle);
    handbrakeDuration = engine::JsonValue(data, "handbrakeDuration", handbrakeDuration);
    steeringCurve = engine::JsonValue(data, "steeringCurve", steeringCurve);
}

// Holds full throttle after the rolling start, for 3 s on success and 2 s otherwise. With auto
// throttle active nothing is held.
void Inputs::SetManualRevStatus(Core::ManualRevStatus status) {
    if (PlayerDB::Settings().IsAutoThrottleActive() || !car) {
        return;
    }
    manualRevInput = 1.0f;
    const float hold = status == Core::ManualRevStatus::Success ? 3.0f : 2.0f;
    // Targeted at the car, which owns this module, so the call goes with it.
    engine::Tweens::DelayedCall(
        hold, [this] { manualRevInput = 0.0f; }, true)
        .SetTarget(*car);
}

bool Inputs::RevGasHeld() const {
    return source ? source->RevGasHeld(controls) : controls.gasPressed;
}

bool Inputs::HandbrakeManual() const {
    return car && car->IsPlayer() && !car->Tuning().autoHandbrake;
}

float Inputs::GetSteeringInput() const {
    return car && car->IsPlayer() ? userSteeringInput : steeringInput;
}

void Inputs::Update(float deltaTime) {
    if (!Inited() || !Enabled() || !car) {
        return;
    }
    FormInputs(engine::Time::GameTimeFloat(), deltaTime);
    // The value multiplies the steering angle, so 0 would lock the wheels straight; 1 is neutral.
    if (car->turboSteering == 0.0f) {
        car->turboSteering = 1.0f;
    }
    // With full steering, a curve value of 0.5 and both multipliers at 1, the wheels turn half of
    // maxSteeringAngle.
    steerAngle = steeringInput * steeringCurve.Evaluate(car->SpeedFactor) * maxSteeringAngle * car->turboSteering *
                 driftTypeMult;
    if (Wheels* set = car->wheels.Get()) {
        set->Steer(steerAngle);
    }
    if (car->IsPlayer() && car->driver == Driver::Player) {
        CheckReverse(deltaTime);
    } else {
        // Keeps a reverse begun by the player from carrying over while someone else drives.
        wasMovingReverseDir = isReversing = false;
        reverseTimer = 0.0f;
    }
}

void Inputs::FormInputs(float t, float deltaTime) {
    // The player's source gives one value every frame the player drives, recovering or not, so a recording keeps
    // step with the frames it was taken on.
    const bool autopilot = car->driver == Driver::AutoPilot;
    controls = autopilot ? CarControls{} : source->Next();
    if (!autopilot && recording) {
        recording->frames.push_back(controls);
    }
    if (car->IsRecovering() || car->IsCrashing()) {
        // The turbo press of the frame still counts.
        const CarControls sampled = controls;
        // Clear resets controls as well, which is why the copy is put back afterwards.
        Clear();
        controls = sampled;
        return;
    }
    if (autopilot) {
        steeringInputTime = 0.0f;
        // The autopilot's controls come from the assists, so they have to be running.
        if (!car->assists->Enabled()) {
            car->assists->SetEnabled(true);
        }
        controls = AutopilotControls();
        TakeAutopilotControls(controls);
    } else {
        TakePlayerControls(controls);
        steeringInputTime = t;
    }
    // The turbo gives full throttle by itself, then fades by a share of what is left: a 0.02 s
    // frame takes off 2 %. The fading rest is added to the throttle, hence the clamp below.
    if (!car->IsTurboTimeout) {
        TurboInput = 1.0f;
    } else {
        TurboInput += math::Clamp01(deltaTime) * (0.0f - TurboInput);
    }
    accelInput = math::Clamp01(TurboInput + accelInput);
    brakeInput = math::Clamp01(brakeInput);
    // Assist steering is added on top of the driver's, so the sum can pass 1 before this.
    steeringInput = math::Clamp(steeringInput, -1.0f, 1.0f);
    // Runs after the controls are taken, so gasPressed was formed with the previous frame's
    // HandbrakeActive.
    UpdateHandbrake(t);
}

bool Inputs::SlowingDownAfterFinish() const {
    return car->IsPlayer() && car->State() == RaceState::Finished && car->finishStyle == FinishStyle::SlowDown;
}

CarControls Inputs::AutopilotControls() const {
    if (!SlowingDownAfterFinish()) {
        return car->assists->Controls();
    }
    // The finished player's car pulls aside at full brake; the brake flag stays as it was.
    CarControls finish;
    finish.steer = 0.8f;
    finish.brake = 1.0f;
    finish.brakePressed = brakePressed;
    finish.tilt = car->Tuning().tilt;
    return finish;
}

void Inputs::TakeAutopilotControls(const CarControls& taken) {
    // The rolling start's throttle overrides the autopilot's, except while the finished car is
    // slowing down.
    accelInput = manualRevInput != 0.0f && !SlowingDownAfterFinish() ? manualRevInput : taken.throttle;
    steeringInput = taken.steer;
    brakeInput = taken.brake;
    brakePressed = taken.brakePressed;
    gasPressed = manualRevInput > INPUT_TRESHOLD || taken.gasPressed;
}

void Inputs::TakePlayerControls(const CarControls& taken) {
    const Assists& assists = *car->assists;
    // Settled before the gas, because a pressed brake cancels gasPressed and the rolling start's
    // throttle.
    brakePressed = taken.brakePressed || (assists.Enabled() && assists.BrakeInput > INPUT_TRESHOLD);
    accelRaw = manualRevInput != 0.0f ? 1.0f : taken.throttleRaw;
    gasPressed = !brakePressed && (manualRevInput != 0.0f || taken.gasPressed || HandbrakeActive);
    userAccelInput = !brakePressed && manualRevInput > 0.0f ? manualRevInput : taken.throttle;
    userBrakeInput = taken.brake;
    userSteeringInput = taken.steer;
    steerRaw = taken.steerRaw;
    if (!assists.Enabled()) {
        brakeInput = userBrakeInput;
        steeringInput = userSteeringInput;
        accelInput = userAccelInput;
        // Without assists the flag follows the brake amount rather than the source's own flag.
        brakePressed = userBrakeInput > INPUT_TRESHOLD;
        return;
    }
    // The assist can only lower the driver's throttle: 1.0 against an assist of 0.4 gives 0.4. It
    // is ignored in reverse and when close to 0.
    const bool useAssistThrottle = !isReversing && std::abs(assists.AccelInput) > INPUT_TRESHOLD;
    accelInput = useAssistThrottle ? std::min(userAccelInput, assists.AccelInput) : userAccelInput;
    // The assist can only raise the brake: 0.2 against 0.5 gives 0.5. It stays out while the car
    // moves backwards or the handbrake is active.
    const bool useAssistBrake = !car->IsMovingReverseDir() && !HandbrakeActive && assists.BrakeInput > INPUT_TRESHOLD;
    brakeInput = useAssistBrake ? std::max(userBrakeInput, assists.BrakeInput) : userBrakeInput;
    if (car->IsTurboRunning()) {
        steeringInput = userSteeringInput;
    } else if (std::abs(userSteeringInput) > 0.01f) {
        // Tilt steering takes a much stronger correction. A driver's 0.5 with an assist of -0.1
        // becomes 0 with tilt and 0.48 without.
        steeringInput = userSteeringInput + (taken.tilt ? 5.0f : 0.2f) * assists.SteeringInput;
    } else {
        // With the driver's steering near centre, the assist steers alone.
        steeringInput = (taken.tilt ? 1.2f : 1.0f) * assists.SteeringInput;
    }
}

void Inputs::UpdateHandbrake(float t) {
    if (!car->IsTurboTimeout || !car->CollisionTimeout() || isReversing) {
        HandbrakePressed = HandbrakeActive = false;
        lastHandbrakeTime = 0.0f;
        return;
    }
    // Read afresh from the road each frame, so the factors below do not pile up. A road value of 1
    // s in a drift zone with tilt gives 1 * 2 * 1.2 = 2.4 s.
    handbrakeDuration = car->CurrentRoadSettings()->handbrakeDuration;
    if (car->inDriftZone) {
        handbrakeDuration *= 2.0f;
    }
    if (controls.tilt) {
        handbrakeDuration *= 1.2f;
    }
    const float skidCoef = car->skidCalculus->skidCoef;
    const bool blocked = car->visualsManipulating || car->HasCollision();
    if (HandbrakeManual()) {
        // HandbrakePressed still holds the previous frame's value here, so the sound plays only as
        // the press begins.
        if (controls.handbrake && !HandbrakePressed && car->sound) {
            car->sound->OnHandbrakePressed();
        }
        HandbrakePressed = controls.handbrake;
        if (HandbrakePressed) {
            lastHandbrakeTime = t;
            // Arms the release phase below. Without an earlier press, skidding alone does not
            // activate a manual handbrake.
            checkHandbrake = true;
            _handbrakeDuration = 1.0f;
        } else if (!checkHandbrake) {
            HandbrakeActive = false;
            return;
        }
        if (blocked) {
            HandbrakeActive = false;
            return;
        }
        if (HandbrakePressed || skidCoef > 0.7f) {
            HandbrakeActive = true;
        } else {
            // After release the handbrake stays active for 1 s, or longer while the skid exceeds
            // 0.7. Once both have ended, only a new press arms it again.
            HandbrakeActive = lastHandbrakeTime + _handbrakeDuration > t;
            if (!HandbrakeActive) {
                checkHandbrake = false;
            }
        }
        return;
    }
    // A road without a hold time of its own holds for 2 s, after the trigger as well as during it.
    _handbrakeDuration = handbrakeDuration == 0.0f ? DefaultAutomaticHold : handbrakeDuration;
    // The automatic handbrake triggers on a full skid, and only while cautious is about 1.
    if (blocked || !OstrelLib::Utils::MathUtil::Approx(car->assists->cautious, 1.0f, 0.01f)) {
        HandbrakePressed = false;
    } else {
        HandbrakePressed = OstrelLib::Utils::MathUtil::Approx(skidCoef, 1.0f, 0.01f);
        if (HandbrakePressed) {
            lastHandbrakeTime = t;
        }
    }
    // A collision blocks new triggers but lets a running hold go on, unlike the manual handbrake,
    // which it cuts off.
    if (car->visualsManipulating) {
        HandbrakeActive = false;
    } else {
        HandbrakeActive = HandbrakePressed || skidCoef > 0.7f || t < lastHandbrakeTime + _handbrakeDuration;
    }
}

void Inputs::CheckReverse(float deltaTime) {
    speed = car->GetSpeed();
    const bool movingBack = car->IsMovingReverseDir();
    if (brakePressed && !isReversing && (speed < 0.2f || movingBack)) {
        // A car that has already been reversing goes back into reverse at once; otherwise the
        // brake must be held for over half a second near standstill.
        if (wasMovingReverseDir) {
            reverseTimer = 0.0f;
            isReversing = true;
        } else {
            reverseTimer += deltaTime;
            if (reverseTimer > 0.5f) {
                reverseTimer = 0.0f;
                wasMovingReverseDir = true;
                isReversing = true;
            }
        }
    }
    if (gasPressed || !brakePressed) {
        isReversing = false;
        // Letting go of the brake or pressing the gas while still rolling back forgets the earlier
        // reverse, so the hold is needed again.
        if (movingBack) {
            wasMovingReverseDir = false;
        }
    }
    fwdBraking = brakePressed && !movingBack;
    // Rolling backwards, the gas acts as the brake.
    reverseBraking = movingBack && gasPressed;
    isBraking = speed > 1.0f && (reverseBraking || fwdBraking);
    if (isReversing || !(fwdBraking || reverseBraking)) {
        stopLightsOn = false;
    } else {
        // Light braking by the assist alone stays dark: 0.4 with no brake from the driver is below
        // the 0.5 needed, while the driver's own needs just over 0.1.
        stopLightsOn = userBrakeInput > 0.1f || brakeInput > 0.5f;
    }
}

} // namespace Module::Cars
