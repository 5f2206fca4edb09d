// The car's side of a race's timeline: the race state, handing the car to its driver, drift segments, pausing and
// resuming, and the tutorial's steps.

#include "cars/controller/CarController.h"
#include "cars/modules/AI.h"
#include "cars/modules/Assists.h"
#include "cars/modules/DriftModule.h"
#include "cars/modules/Engine.h"
#include "cars/modules/HiSpeedModule.h"
#include "cars/modules/Inputs.h"
#include "cars/modules/SkidCalculus.h"
#include "cars/modules/TurboModule.h"
#include "cars/presentation/CarPresentationServices.h"
#include "cars/race/GameModeServices.h"
#include "cars/race/Racer.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "foundation/input/InputManager.h"
#include "foundation/utils/HierarchyUtil.h"

#include <cmath>

namespace Module::Cars {

namespace {

// The smooth pause's and resume's ease of the body's motion, on real time.
constexpr float SmoothPauseSeconds = 0.3f;

} // namespace

void CarController::SetState(RaceState state) {
    if (state == _state) {
        return;
    }
    _state = state;
    SetIgnoreCollision(false);
    switch (state) {
    case RaceState::OutOfDriftZone:
        engine->maxMotorTorque *= 0.55f;
        break;
    case RaceState::Finished:
        inputs->Clear();
        if (!IsPlayer()) {
            break;
        }
        ChangeDriver(Driver::AutoPilot);
        if (turbo) {
            InputManager::RunOnTurboClick.Clear();
            turbo->Interrupt(false);
            turbo->OnStateChanged.Remove(this, &CarController::OnTurboStateChanged);
        }
        if (drift) {
            drift->EndDrift();
        }
        if (hiSpeed) {
            hiSpeed->End();
        }
        sound->Destroy();
        break;
    case RaceState::Started:
        if (!IsPlayer()) {
            ai->SetEnabled(true);
        }
        break;
    default:
        break;
    }
}

void CarController::SetActive(bool value, Driver newDriver) {
    SetActiveFlag(value);
    if (!value) {
        ChangeDriver(Driver::AutoPilot);
        return;
    }
    inputs->SetEnabled(true);
    Core::GameModeServices& mode = Core::GameModeServices::Current();
    if (IsPlayer()) {
        if (State() == RaceState::Tutorial || mode.CarIntroMode() == IntroMode::Drive) {
            visualsManipulating = false;
        } else {
            ManipulateVisuals().Forget();
        }
    } else {
        assists->SetEnabled(true);
    }
    ChangeDriver(newDriver);
    SetState(mode.IsDriftType() ? RaceState::OutOfDriftZone : RaceState::Started);
}

engine::Task<void> CarController::ManipulateVisuals() {
    visualsManipulating = true;
    float t = 0.0f;
    try {
        // Only time with the throttle down builds the dust up, over 3 s.
        while (t < 3.0f && OstrelLib::Utils::HierarchyUtil::GetActive(this)) {
            const float throttle = std::abs(inputs->accelRaw);
            if (throttle != 0.0f) {
                t += deltaTime;
            }
            ParticleFactor = engine::Mathf::Clamp01(
                throttle + (1.0f - throttle) * (1.0f - std::cos(engine::Mathf::PI * 0.5f * t / 3.0f)));
            co_await engine::NextFrame(GetCancellationTokenOnDestroy());
        }
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    visualsManipulating = false;
    ResetDustPivot();
}

void CarController::ChangeDriver(Driver value) {
    if (IsPlayer()) {
        InputManager::Init();
    }
    driver = value;
}

void CarController::PlayIntro(int delayStartMs, int delayCompleteMs) {
    (void)delayStartMs;
    (void)delayCompleteMs;
    // Without an intro drive the car is ready at once.
    SetEnabled(true);
    if (Rigid) {
        Rigid->SetVelocity(engine::Vector3::Zero());
        Rigid->SetAngularVelocity(engine::Vector3::Zero());
    }
    introComplete = true;
}

void CarController::OnDriftSegmentTigger(const Core::DriftSegmentTrigger& trigger) {
    const bool start = trigger.action == Core::DriftTriggerAction::Start;
    inDriftZone = start;
    if (!start && _racerData) {
        _racerData->lapTimer = 0.0f;
    }
    SetState(start ? RaceState::Started : RaceState::OutOfDriftZone);
    if (!start && drift) {
        drift->EndDrift();
    }
    engine->DriftTrigger(trigger);
    skidCalculus->DriftTrigger(trigger);
    assists->ChangeDriftState(start);
}

void CarController::SetPaused(bool paused, bool smooth, Callback<> onSmoothPauseComplete) {
    SetPaused(paused);
    if (TurboModuleExists()) {
        turbo->SetPaused(paused);
    }
    if (!Rigid) {
        return;
    }
    const auto settle = [this, paused] {
        sound->SetPaused(paused);
        visuals->SetPaused(paused);
        Rigid->SetIsKinematic(paused);
    };
    if (paused) {
        beforeVelocity = Rigid->Velocity();
        beforeAngularVelocity = Rigid->AngularVelocity();
    }
    const engine::Vector3 linear = paused ? engine::Vector3::Zero() : beforeVelocity;
    const engine::Vector3 angular = paused ? engine::Vector3::Zero() : beforeAngularVelocity;
    if (!smooth) {
        settle();
        if (!paused) {
            Rigid->SetVelocity(linear);
            Rigid->SetAngularVelocity(angular);
        }
        return;
    }
    engine::Rigidbody* body = Rigid.Get();
    engine::Sequence& sequence = engine::Tweens::Sequence();
    sequence.Join(engine::Tweens::To([body] { return body->Velocity(); },
                                     [body](engine::Vector3 value) { body->SetVelocity(value); }, linear,
                                     SmoothPauseSeconds));
    sequence.Join(engine::Tweens::To([body] { return body->AngularVelocity(); },
                                     [body](engine::Vector3 value) { body->SetAngularVelocity(value); }, angular,
                                     SmoothPauseSeconds));
    sequence.OnComplete([settle, onSmoothPauseComplete] {
        settle();
        onSmoothPauseComplete.Invoke();
    });
    sequence.SetUpdate(engine::UpdateType::Unscaled).SetTarget(*this);
}

void CarController::OnGameWillResume() {
    if (_state != RaceState::None) {
        return;
    }
    SetPaused(false);
    visuals->SetPaused(false);
    sound->SetPaused(false);
    if (AudioController* audio = CarPresentationServices::Current().Audio()) {
        audio->OnGamePaused(false);
    }
}

void CarController::StartTutorial() {}

void CarController::EndTutorial() {}

void CarController::TutorialComplete() {
    SetEnabled(true);
    if (Rigid) {
        Rigid->SetIsKinematic(false);
        Rigid->AddForce(GetTransform().Forward() * (Rigid->Mass() * 0.52f), engine::ForceMode::Acceleration);
    }
}

} // namespace Module::Cars
