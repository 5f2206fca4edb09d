/*
 * Moves the camera once per fixed step: along a marker's shot at the intro and finish, and behind
 * or inside the car while racing. OnFixedUpdate stores the step length in deltaTime, which the
 * helpers read instead of taking a parameter. While racing, the modifiers come first, then the
 * FOV, then the follow rig, because the FOV reads the turboAdd and the rig the modifiers written
 * in that same step. A crash or the tutorial suspends parts of this chain through the flags
 * crashed and tutorialMode.
 */
#include "cars/controller/CarController.h"
#include "cars/modules/Inputs.h"
#include "cars/modules/SkidCalculus.h"
#include "cars/modules/TurboModule.h"
#include "data/PlayerDB.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "foundation/input/InputManager.h"
#include "foundation/utils/Easing.h"
#include "presentation/cameras/CarFollowCamera.h"
#include "presentation/cameras/GameCamera.h"

#include <cmath>

namespace Module::Cameras {

namespace {

using engine::math::Clamp;
using engine::math::Clamp01;
using engine::math::Lerp;
using engine::math::LerpAngle;
using OstrelLib::Utils::Easing;

// The comparison is strict: a value exactly range away from about does not count as near.
bool Approx(float value, float about, float range) {
    return std::fabs(value - about) < range;
}

// The roll a full tilt of the device gives, in degrees.
constexpr float MaxTilt = 25.0f;
// Becomes a blend share once multiplied by the step: at 0.02 s, 13 * 0.02 = 0.26 of the remaining
// roll is closed per step.
constexpr float TiltSpeed = 13.0f;
// The FOV the first-person view widens to while a boost runs, above the third-person one.
constexpr float FPSBoostWidening = 11.0f;
// The collision shake.
constexpr float PunchDegrees = 1.2f;
constexpr float PunchSeconds = 0.4f;
constexpr int PunchVibrato = 8;
constexpr float PunchElasticity = 4.0f;

} // namespace

void GameCamera::OnFixedUpdate() {
    if (!followCam || !car) {
        return;
    }
    // Has to be stored before the switch, since UpdateShot and the modifier and FOV helpers all
    // scale their blends by it.
    deltaTime = engine::Time::FixedDeltaTime();
    switch (camState) {
    case CamState::Finish:
        if (CameraAnimPosition* marker = finishPosition.Get()) {
            // A finish without a marker falls back to the first-person view; the test on camAngle
            // skips the call once that angle is set.
            UpdateShot(*marker);
        } else if (camAngle != CameraAngle::FPS) {
            SetCameraAngle(CameraAngle::FPS);
        }
        break;
    case CamState::Intro:
        if (CameraAnimPosition* marker = introPosition.Get()) {
            UpdateShot(*marker);
        }
        break;
    case CamState::Game:
        // Leaves the camera where OnCrash put it. Steering the FOV or the rig here would overwrite
        // the crash shot before its delayed call ends it.
        if (crashed) {
            break;
        }
        // During the tutorial hand-over, tweens write the FOV, heightModifier and
        // targetUpModifier. Steering them here as well would make two writers fight over the same
        // values, so just the rig itself is updated.
        if (!tutorialMode) {
            UpdateModifiers();
            UpdateFOV();
        }
        followCam->OnFixedUpdate();
        break;
    default:
        break;
    }
}

void GameCamera::OnUpdate() {
    if (camState == CamState::Game && followCam) {
        followCam->OnUpdate();
    }
}

void GameCamera::OnLateUpdate() {
    if (camState == CamState::Game && !IsFPS() && followCam) {
        followCam->DetectCollision();
    }
}

// Without a skidCalculus the handbrake counts as 0. Any style other than Arcade and Drift is
// steered as rally.
void GameCamera::UpdateModifiers() {
    const float handbrake = car->skidCalculus ? car->skidCalculus->HandbrakeFactor : 0.0f;
    switch (followCam->style) {
    case Core::CameraFollowStyle::Arcade:
        UpdateArcadeModifiers(handbrake);
        break;
    case Core::CameraFollowStyle::Drift:
        UpdateDriftModifiers(handbrake);
        break;
    default:
        UpdateRallyModifiers(handbrake);
        break;
    }
}

// These values depend on the current handbrake alone and not on the last step, so they follow it
// without any blend over time. The distance grows linearly: a handbrake of 0.5 adds 0.1, and 1 or
// more adds 0.2.
void GameCamera::UpdateArcadeModifiers(float handbrake) {
    followCam->forwardSmoothingModifier = Easing::InQuint(1.0f, 1.7f, handbrake);
    followCam->fwdOffsetModifier = Easing::InQuint(1.0f, 1.5f, handbrake);
    followCam->targetUpModifier = Easing::InQuint(0.0f, 2.0f, handbrake);
    followCam->heightModifier = Easing::InQuint(1.0f, 1.04f, handbrake);
    followCam->distanceAdd = Clamp01(handbrake) * 0.2f;
}

void GameCamera::UpdateDriftModifiers(float handbrake) {
    const float slide = car->skidCalculus ? car->skidCalculus->GetSlideIntensity(30.0f) : 0.0f;
    driftingSide = Clamp(slide, -1.0f, 1.0f);
    const float hb = std::fabs(handbrake);
    // The share of the remaining way closed per step: at 0.02 s it is 0.08, so a yaw heading from
    // 0 to 18 degrees first moves to 1.44.
    const float factor = 4.0f * deltaTime;
    // Turns and shifts the rig's target towards the slide. With a full handbrake and driftingSide
    // at 1, the yaw heads for 18 degrees, the pitch for -3 and the sideways shift for -0.5;
    // releasing the handbrake brings all three back to 0.
    if (engine::Transform* target = followCam->DriftSetup.target.Get()) {
        engine::Vector3 euler = target->LocalEulerAngles();
        euler.x = LerpAngle(euler.x, -3.0f * hb, factor);
        euler.y = LerpAngle(euler.y, hb * driftingSide * 18.0f, factor);
        target->SetLocalEulerAngles(euler);
        engine::Vector3 position = target->LocalPosition();
        position.x = Lerp(position.x, hb * driftingSide * -0.5f, factor);
        target->SetLocalPosition(position);
    }
    // The distance blends at half the rate of the other values, so the camera closes in on
    // entering a drift zone more slowly than it drops in height.
    followCam->distanceAdd = Lerp(followCam->distanceAdd, car->inDriftZone ? -0.7f : 0.0f, 2.0f * deltaTime);
    followCam->heightModifier = Lerp(followCam->heightModifier, car->inDriftZone ? 0.912f : 1.0f, factor);
    // With the tilt setting on, the device's roll owns this pivot, so the drift roll keeps off it.
    if (tiltPivot && !PlayerDB::Settings().IsTiltActive()) {
        engine::Vector3 euler = tiltPivot->LocalEulerAngles();
        euler.z = LerpAngle(euler.z, -hb * driftingSide * (IsFPS() ? 5.0f : 14.0f), factor);
        tiltPivot->SetLocalEulerAngles(euler);
    }
    // Keeps the third-person FOV ceiling at plain farFOV in this style, since UpdateTPSFOV adds
    // turboAdd to it.
    turboAdd = 0.0f;
}

// Has two courses. While the turbo runs, the boost sets the modifiers and the method returns;
// otherwise the boost's leftovers fade out and the handbrake takes over, unless the race state is
// None.
void GameCamera::UpdateRallyModifiers(float handbrake) {
    const Cars::TurboLevel* level = car->turbo ? &car->turbo->current : nullptr;
    if (car->IsTurboRunning() && level != nullptr) {
        const float turbo = car->GetTurboFactor();
        followCam->_turboSmoothing =
            Lerp(followCam->_turboSmoothing, followCam->turboSmoothing, deltaTime * level->camSpeed);
        followCam->fwdOffsetModifier = Easing::Linear(1.0f, 1.5f, turbo);
        followCam->targetUpModifier = Easing::Linear(0.0f, 2.0f, turbo);
        followCam->heightModifier = Easing::Linear(1.0f, 1.04f, turbo);
        // Set in one go rather than blended; UpdateTPSFOV eases the actual FOV towards the wider
        // limit.
        turboAdd = level->camFov;
        // Going on would let UpdateRallyLookAt write the same three modifiers again and undo the
        // boost's values.
        return;
    }
    // Without a turbo level the release share is 0, so the fades below leave their values
    // unchanged.
    const float release = deltaTime * (level != nullptr ? level->camReleaseSpeed : 0.0f);
    // The fade stops inside 0.03 of zero, since a proportional blend would otherwise creep towards
    // 0 for a long time.
    if (!Approx(turboAdd, 0.0f, 0.03f)) {
        turboAdd = Lerp(turboAdd, 0.0f, release);
    }
    if (!Approx(followCam->_turboSmoothing, 0.0f, 0.03f)) {
        followCam->_turboSmoothing = Lerp(followCam->_turboSmoothing, 0.0f, release);
    }
    if (car->State() == Cars::RaceState::None) {
        return;
    }
    UpdateRallyHandbrake();
    UpdateRallyLookAt(handbrake);
}

void GameCamera::UpdateRallyHandbrake() {
    const bool manual = car->inputs && car->inputs->HandbrakeManualActive();
    const float factor = (manual ? 4.0f : 2.0f) * deltaTime;
    // A manual handbrake pulls the camera closer in proportion to speed: a SpeedFactor of 0.8 aims
    // at -0.4, and a 0.02 s step from 0 closes 0.08 of that, giving -0.032.
    followCam->distanceAdd = Lerp(followCam->distanceAdd, manual ? -0.5f * car->SpeedFactor : 0.0f, factor);
    followCam->forwardSmoothingModifier = Lerp(followCam->forwardSmoothingModifier, manual ? 0.8f : 1.0f, factor);
    followCam->smoothingModifier = Lerp(followCam->smoothingModifier, manual ? 0.7f : 1.0f, factor);
    const float slide = car->skidCalculus ? car->skidCalculus->GetSlideIntensity(manual ? 20.0f : 76.0f) : 0.0f;
    driftingSide = Clamp(slide, -1.0f, 1.0f);
    if (engine::Transform* target = followCam->Target()) {
        engine::Vector3 euler = target->LocalEulerAngles();
        // The yaw follows the slide by up to 5 degrees, or 3 when the device's tilt is in use,
        // where TiltCamera already rolls the view.
        euler.y = LerpAngle(euler.y, driftingSide * (InputManager::TiltActive() ? 3.0f : 5.0f),
                            (manual ? 4.0f : 3.0f) * deltaTime);
        target->SetLocalEulerAngles(euler);
    }
}

void GameCamera::UpdateRallyLookAt(float handbrake) {
    // In this case the modifiers follow the handbrake directly; otherwise each eases on from its
    // own current value, so it does not jump.
    if (!car->visualsManipulating && car->IsTurboTimeout) {
        followCam->fwdOffsetModifier = Easing::InQuint(1.0f, 1.5f, handbrake);
        followCam->targetUpModifier = Easing::InQuint(0.0f, 2.0f, handbrake);
        followCam->heightModifier = Easing::InQuint(1.0f, 1.03f, handbrake);
        return;
    }
    const float step = 3.0f * deltaTime;
    // The clamp keeps the aim at 1 until the handbrake passes two thirds: 0.5 gives 0.75, raised
    // to 1, while 0.8 gives 1.2.
    followCam->fwdOffsetModifier =
        Easing::InQuint(followCam->fwdOffsetModifier, Clamp(1.5f * handbrake, 1.0f, 1.5f), step);
    followCam->targetUpModifier =
        Easing::InQuint(followCam->targetUpModifier, Clamp(2.0f * handbrake, 0.0f, 2.0f), step);
    followCam->heightModifier = Easing::InQuint(followCam->heightModifier, Clamp(1.03f * handbrake, 1.0f, 1.03f), step);
}

// Reads the FOV once, lets the view's own method change it by reference and writes it back once,
// so the lens never shows a value that has not been clamped.
void GameCamera::UpdateFOV() {
    if (!cam) {
        return;
    }
    float fov = cam->FieldOfView();
    if (IsFPS()) {
        UpdateFPSFOV(fov);
    } else {
        UpdateTPSFOV(fov);
    }
    cam->SetFieldOfView(fov);
}

void GameCamera::UpdateFPSFOV(float& fov) const {
    if (!car->IsTurboTimeout) {
        // Widens faster than it narrows: at a 0.02 s step, 0.2 of the gap closes here against 0.06
        // on the way back. From tpsFOV the first step therefore adds 2.2 degrees.
        fov = Lerp(fov, tpsFOV + FPSBoostWidening, 10.0f * deltaTime);
    } else if (!Approx(fov, tpsFOV, 0.1f)) {
        fov = Lerp(fov, tpsFOV, 3.0f * deltaTime);
    }
    // Also pulls in an FOV left over from another view or shot, which may lie outside the
    // first-person range.
    fov = Clamp(fov, tpsFOV, tpsFOV + FPSBoostWidening);
}

void GameCamera::UpdateTPSFOV(float& fov) {
    // The added 0.2 keeps the blends moving at a standstill, where a SpeedFactor of 0 would freeze
    // the FOV.
    const float speed = car->SpeedFactor + 0.2f;
    const bool gas = car->inputs && car->inputs->gasPressed;
    const bool reversing = car->inputs && car->inputs->isReversing;
    // The order of the branches matters: a running turbo wins over the pedals, and reversing over
    // the return to orgFOV. With no gas, no boost and the FOV already near orgFOV, no branch
    // applies and it holds.
    if (car->IsTurboRunning() && car->turbo) {
        fov = Lerp(fov, farFOV + turboAdd, deltaTime * car->turbo->current.camSpeed);
    } else if (!gas && car->IsTurboTimeout && reversing) {
        fov = Lerp(fov, closeFOV, 3.0f * deltaTime * speed);
    } else if (!gas && car->IsTurboTimeout && !Approx(fov, orgFOV, 0.1f)) {
        fov = Lerp(fov, orgFOV, 2.0f * deltaTime * speed);
    } else if (gas || !car->IsTurboTimeout) {
        fov = Lerp(fov, farFOV + turboAdd, 4.0f * deltaTime * speed);
    }
    TiltCamera();
    // The ceiling moves with turboAdd, so as a rally boost fades, this clamp can draw the FOV in
    // as well.
    fov = Clamp(fov, closeFOV, farFOV + turboAdd);
}

void GameCamera::TiltCamera() {
    if (!tiltPivot) {
        return;
    }
    const float factor = TiltSpeed * deltaTime;
    if (InputManager::TiltActive()) {
        // Blends each reading into the last smoothed one, so that jitter in the sensor does not
        // shake the view.
        smoothTiltValue = engine::Vector3::Lerp(smoothTiltValue, engine::Input::Acceleration(), lowPassFilterFactor);
        // The roll runs against the device's x: a smoothed 0.4 gives -10 degrees, and anything
        // beyond 1 either way stays at 25.
        const float roll = Clamp(-MaxTilt * smoothTiltValue.x, -MaxTilt, MaxTilt);
        tiltPivot->SetLocalRotation(engine::Quaternion::Lerp(
            tiltPivot->LocalRotation(), engine::Quaternion::AngleAxis(roll, engine::Vector3::Forward()), factor));
    } else if (tiltPivot->LocalRotation() != engine::Quaternion::Identity()) {
        tiltPivot->SetLocalRotation(
            engine::Quaternion::Lerp(tiltPivot->LocalRotation(), engine::Quaternion::Identity(), factor));
    }
}

// Ignored while a crash shot is running, when time is slowed below normal and outside the race
// state, so shots do not stack up or break into slow motion or a marker shot.
void GameCamera::OnCrash() {
    if (crashed || !car || engine::Time::TimeScale() < 1.0f || camState != CamState::Game) {
        return;
    }
    crashed = true;
    engine::Random& random = engine::Random::Presentation();
    const float up = random.Range(1.0f, 1.2f);
    const int right = random.Range(-3, 3);
    const int forward = random.Range(-3, 3);
    SetCameraFOV(crashFOV);
    const engine::Transform& body = car->GetTransform();
    Self().SetLocalPosition(Self().LocalPosition() + body.Up() * up + body.Right() * static_cast<float>(right) +
                            body.Forward() * static_cast<float>(forward));
    // Has to follow the move: aimed from the old position, the camera would miss the car after the
    // jump.
    Self().LookAt(body.Position());
    engine::Tweens::DelayedCall(
        CrashShotSeconds,
        [this] {
            // The race may have ended during the shot. The FOV then belongs to the state that
            // followed and is left alone, but crashed is cleared in either case.
            if (camState == CamState::Game) {
                SetCameraFOV(IsFPS() ? orgFOV : tpsFOV);
            }
            crashed = false;
        },
        true)
        .SetTarget(*this);
}

void GameCamera::Punch() {
    if (camState != CamState::Game || !car || !punchPivot) {
        return;
    }
    if (engine::Tween* punch = punchTween.Get()) {
        // Harder hits at speed play faster: a SpeedFactor of 0.5 gives a time scale of 0.8,
        // stretching the 0.4 s shake to 0.5 s.
        punch->SetTimeScale(0.6f + 0.4f * car->SpeedFactor);
        punch->Restart(true);
        return;
    }
    // The lambdas hold their own reference and test it, because the tween is kept for reuse and
    // may outlast the pivot.
    const engine::Ref<engine::Transform> pivot = punchPivot;
    // Built on the first punch and kept by SetAutoKill(false), so that later punches can restart
    // it. Unscaled updates let the shake play at full speed while game time is slowed.
    punchTween = engine::Tweens::Punch([pivot] { return pivot ? pivot->LocalEulerAngles() : engine::Vector3::Zero(); },
                                       [pivot](engine::Vector3 euler) {
                                           if (pivot) {
                                               pivot->SetLocalEulerAngles(euler);
                                           }
                                       },
                                       engine::Vector3(0.0f, PunchDegrees, PunchDegrees), PunchSeconds, PunchVibrato,
                                       PunchElasticity)
                     .SetRelative()
                     .SetUpdate(engine::UpdateType::Unscaled)
                     .SetAutoKill(false)
                     .SetTarget(*this);
}

} // namespace Module::Cameras
