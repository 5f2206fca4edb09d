// The car's side of a race's timeline: the intro, the race state, handing the car to its driver, drift segments,
// pausing and resuming, and the tutorial's steps.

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
#include "cars/race/CarRacer.h"
#include "cars/routes/IWaypointRoute.h"
#include "cars/services/GameManagerServices.h"
#include "cars/services/GameModeServices.h"
#include "cars/tracker/WaypointTracker.h"
#include "cars/wheels/Wheels.h"
#include "data/PlayerDB.h"
#include "data/records/VehicleData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "foundation/events/Callbacks.h"
#include "foundation/input/InputManager.h"
#include "foundation/utils/HierarchyUtil.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>

namespace Module::Cars {

using engine::Vector3;

namespace {

// The smooth pause's and resume's ease of the body's motion, on real time.
constexpr float SmoothPauseSeconds = 0.3f;

// The player's intro: full torque, cut toward the stop point from the torque distance while the brake builds up
// from there to the brake distance (both squared metres), then one hard brake.
constexpr float IntroTorque = 1300.0f;
constexpr float IntroTorqueDistance = 80.0f;
constexpr float IntroBrakeDistance = 50.0f;
constexpr float IntroStopBrakeTorque = 3200.0f;
// Below this speed (m/s) a car inside the torque distance has come to rest short of the brake distance.
constexpr float IntroRestSpeed = 0.1f;
// The car sound comes on this long into the intro or the tutorial, on game time.
constexpr int StartSoundDelayMs = 500;
// The tutorial's rival starts weak for a while.
constexpr float TutorialRivalTorque = 35.0f;
constexpr float TutorialRivalHoldSeconds = 8.0f;
// The tutorial's replayer component, made by name so the car needs nothing of the tutorial's code.
constexpr const char* TutorialReplayerType = "Replayer";

// How closely a rival copies the player's motion in the intro.
constexpr float RivalFollowRateMin = 6.0f;
constexpr float RivalFollowRateMax = 9.0f;

} // namespace

void CarController::SetState(RaceState state) {
    if (state == _state) {
        return;
    }
    _state = state;
    SetIgnoreCollision(false);
    // A race that ends or is left during a crash does not stay in slow motion.
    if (!IsRacing()) {
        crashSlowMotion.End();
    }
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
            ParticleFactor = engine::math::Clamp01(
                throttle + (1.0f - throttle) * (1.0f - std::cos(engine::math::PI * 0.5f * t / 3.0f)));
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
    SetEnabled(true);
    if (Rigid) {
        Rigid->SetVelocity(Vector3::Zero());
        Rigid->SetAngularVelocity(Vector3::Zero());
    }
    introComplete = false;
    if (IsPlayer()) {
        PlayerIntro(delayStartMs, delayCompleteMs).Forget();
    } else {
        RivalIntro().Forget();
    }
    EnableSoundAfterStartDelay().Forget();
}

engine::Task<void> CarController::EnableSoundAfterStartDelay() {
    try {
        co_await engine::DelayMs(StartSoundDelayMs, engine::DelayType::Scaled, GetCancellationTokenOnDestroy());
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    sound->SetEnabled(PlayerDB::Settings().sfx);
}

std::optional<Vector3> CarController::IntroStopPoint() const {
    engine::Transform* stop = spawnpoint ? spawnpoint->introFinishLine.Get() : nullptr;
    if (!stop) {
        stop = Core::GameManagerServices::Current().IntroStopLine();
    }
    if (!stop && WP_Tracker->Route()) {
        stop = WP_Tracker->Route()->GetWaypoint(0);
    }
    if (!stop) {
        return std::nullopt;
    }
    const Vector3 point = stop->Position();
    return Vector3(point.x, 0.0f, point.z);
}

float CarController::IntroDistance(const Vector3& stop) const {
    const Vector3 position = GetPosition();
    return (Vector3(position.x, 0.0f, position.z) - stop).SqrMagnitude();
}

bool CarController::StoppedShortOfIntroStop(float squaredDistance) const {
    return squaredDistance < IntroTorqueDistance && Rigid &&
           Rigid->Velocity().SqrMagnitude() < IntroRestSpeed * IntroRestSpeed;
}

engine::Task<void> CarController::PlayerIntro(int delayStartMs, int delayCompleteMs) {
    const engine::CancellationToken token = GetCancellationTokenOnDestroy();
    try {
        if (delayStartMs >= 1) {
            co_await engine::DelayMs(delayStartMs, engine::DelayType::Scaled, token);
        }
        inputs->gasPressed = true;
        inputs->accelInput = 1.0f;
        sound->IntoStarted();
        const std::optional<Vector3> stop = IntroStopPoint();
        if (!stop) {
            // Nowhere to roll to: the car waits at its start place, and the race still goes on.
            engine::Log::Error("Car '{}' has no intro stop line, spawn finish line or route", GetSceneObject().Name());
        }
        introBrakeTorque = introMotorTorque = 0.0f;
        ApplyIntroTorques();
        // Full torque until the torque distance, then less torque and more brake up to the brake distance. A car
        // that comes to rest between the two ends there too: it gets no more torque, and its race must still start.
        float d = stop ? IntroDistance(*stop) : 0.0f;
        while (d > IntroBrakeDistance && Rigid && !StoppedShortOfIntroStop(d)) {
            Rigid->SetAngularVelocity(Vector3::Zero());
            d = IntroDistance(*stop);
            introMotorTorque = IntroTorque - std::min(IntroTorqueDistance / d, 1.0f) * IntroTorque;
            if (d < IntroTorqueDistance) {
                introBrakeTorque = std::min(IntroBrakeDistance / d, 1.0f) * IntroTorque;
            }
            ApplyIntroTorques();
            co_await engine::NextFrame(token);
        }
        introMotorTorque = 0.0f;
        introBrakeTorque = IntroStopBrakeTorque;
        ApplyIntroTorques();
        introMotorTorque = introBrakeTorque = 0.0f;
        if (delayCompleteMs >= 1) {
            co_await engine::DelayMs(delayCompleteMs, engine::DelayType::Scaled, token);
        }
        introComplete = true;
        sound->IntroComplete();
        Core::Callbacks::OnGameIntroComplete();
    } catch (const engine::OperationCanceledException&) {
        co_return;
    } catch (const std::exception& error) {
        engine::Log::Error("The intro of car '{}' failed: {}", GetSceneObject().Name(), error.what());
    }
}

void CarController::ApplyIntroTorques() {
    if (wheels) {
        wheels->ApplyTorque(introMotorTorque);
        wheels->ApplyBrakeTorque(introBrakeTorque);
    }
}

engine::Task<void> CarController::RivalIntro() {
    const float rate = engine::Random::Simulation().Range(RivalFollowRateMin, RivalFollowRateMax);
    Vector3 followed = Vector3::Zero();
    try {
        // Copies the player's car's motion, with a lag, until the player's intro ends.
        while (true) {
            const Core::CarRacer* player = Core::CarRacer::player;
            const CarController* lead = player ? player->controller.Get() : nullptr;
            if (!lead || lead->introComplete || !IsActiveAndEnabled()) {
                break;
            }
            deltaTime = engine::Time::DeltaTime();
            const float f = engine::math::Clamp01(deltaTime * rate);
            if (Rigid && lead->Rigid) {
                followed = Vector3::Lerp(followed, lead->Rigid->Velocity(), f);
                Rigid->SetVelocity(followed);
                Rigid->SetAngularVelocity(Vector3::Lerp(Rigid->AngularVelocity(), lead->Rigid->AngularVelocity(), f));
            }
            co_await engine::NextFrame(GetCancellationTokenOnDestroy());
        }
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    if (!IsActiveAndEnabled()) {
        co_return;
    }
    if (wheels) {
        wheels->ApplyTorque(0.0f);
    }
    StopBody();
    introComplete = true;
}

void CarController::OnDriftSegmentTigger(const Core::DriftGate& trigger) {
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
    engine::RigidBody* body = Rigid.Get();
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
    if (RaceAudioSeam* audio = CarPresentationServices::Current().Audio()) {
        audio->OnGamePaused(false);
    }
}

void CarController::StartTutorial() {
    SetState(RaceState::Tutorial);
    // The tutorial's replayer belongs to the tutorial; a game without one plays the tutorial without replays.
    if (std::unique_ptr<engine::Component> replayer = engine::ComponentRegistry::Create(TutorialReplayerType)) {
        GetSceneObject().AddComponent(std::move(replayer));
    } else {
        engine::Log::Warning("No \"{}\" component is registered; car '{}' has no tutorial replayer",
                             TutorialReplayerType, GetSceneObject().Name());
    }
    if (wheels) {
        wheels->SetEnabled(true);
    }
    SetActive(true, Driver::AutoPilot);
    EnableSoundAfterStartDelay().Forget();
}

void CarController::EndTutorial() {
    assists->ResetBrakingIntensity();
    if (IsPlayer()) {
        WP_Tracker->baseProgressDistance = 1.0f;
        SetTutorialRank(1);
        ChangeDriver(Driver::Player);
        return;
    }
    WP_Tracker->baseProgressDistance = 0.0f;
    SetTutorialRank(2);
    ai->Init(this, Core::Difficulty::Easy);
    ai->SetDifficulty(Core::Difficulty::Easy);
    ai->SetEnabled(true);
    assists->sideOffset = 0.0f;
    // The rival holds back while the player gets going.
    engine->SetMotorTorque(TutorialRivalTorque);
    engine::Tweens::DelayedCall(
        TutorialRivalHoldSeconds, [this] { engine->ResetMotorTorque(); }, false)
        .SetTarget(*this);
}

void CarController::SetTutorialRank(int rank) {
    if (_racerData) {
        _racerData->rank = rank;
    }
}

void CarController::TutorialComplete() {
    SetEnabled(true);
    if (Rigid) {
        Rigid->SetIsKinematic(false);
        Rigid->AddForce(GetTransform().Forward() * (Rigid->Mass() * 0.52f), engine::ForceUnit::MetrePerSecondSquared);
    }
}

} // namespace Module::Cars
