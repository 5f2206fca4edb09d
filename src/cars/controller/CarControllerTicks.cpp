// The car's frame tick and physics step: the only place its submodules are ticked, in the order a car thinks (the
// AI and the tracker decide where to go, the assists and inputs turn that into pedals and steering, the skid and
// arcade modules shape the handling, the engine drives the wheels, the sound follows).

#include "cars/controller/CarController.h"
#include "cars/modules/AI.h"
#include "cars/modules/Arcade.h"
#include "cars/modules/Assists.h"
#include "cars/modules/DriftModule.h"
#include "cars/modules/Engine.h"
#include "cars/modules/HiSpeedModule.h"
#include "cars/modules/Inputs.h"
#include "cars/modules/SkidCalculus.h"
#include "cars/modules/TurboModule.h"
#include "cars/presentation/CarSoundSeam.h"
#include "cars/presentation/CarVisualsSeam.h"
#include "cars/race/CarRacer.h"
#include "cars/services/GameModeServices.h"
#include "cars/tracker/WaypointTracker.h"
#include "cars/wheels/AntiRollBar.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathFunctions.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/Time.h"
#include "foundation/constants/Layers.h"
#include "foundation/input/InputManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Module::Cars {

namespace math = engine::math;
using engine::Vector3;

namespace {

// The share of the race after which the last lap reveals the finish line.
constexpr float LastLapRevealRate = 0.81f;

// Eases a waiting car's motion toward rest.
Vector3 Settle(const Vector3& value, float deltaTime) {
    // Each call takes off the share deltaTime * 4, so a step of 0.02 s removes 8 percent. The
    // clamp makes a step longer than 0.25 s end at zero instead of reversing the motion.
    return Vector3::Lerp(value, Vector3::Zero(), math::Clamp01(deltaTime * 4.0f));
}

} // namespace

// The length of the whole race: with 3 target laps and a lap of 1200 it is 3600. Without racer
// data it is a single lap.
float CarController::PathLength() const {
    return _racerData ? static_cast<float>(_racerData->targetLaps) * WP_Tracker->PathLength : WP_Tracker->PathLength;
}

float CarController::GetPathRate() const {
    const float length = PathLength();
    // A car without a route has no race to measure.
    if (length == 0.0f) {
        return 0.0f;
    }
    // The absolute value counts progress behind the start as positive, so -30 on a length of 3000
    // gives 0.01, and the cap holds the rate at 1 past the end.
    return std::min(std::abs(WP_Tracker->baseProgressDistance / length), 1.0f);
}

void CarController::UpdateSpeedFactor() {
    const float v = localForwardVelocity;
    // Reverse top speed applies only below -0.12, so a car rolling back a little is still measured
    // against its forward top speed. The 2 percent margin keeps the factor just under 1 at top
    // speed: 50 out of 50 gives 50 / 51, about 0.98.
    const float top = v < -0.12f ? engine->ReverseTopSpeed() : engine->TopSpeed() * 1.02f;
    if (top == 0.0f) {
        SpeedFactor = 0.0f;
        return;
    }
    const float rate = std::abs(v) / top;
    SpeedFactor = rate < 0.0f ? 0.0f : std::min(rate, 1.0f);
}

void CarController::CheckLastLap() {
    if (!checkHalfPathRate || !_racerData) {
        return;
    }
    // In a race of 3 laps this needs laps to be 2 and more than 0.81 of the whole race to be
    // covered, so both the lap count and the distance must agree.
    if (_racerData->laps == _racerData->targetLaps - 1 && GetPathRate() > LastLapRevealRate) {
        OnHalfPathComplete.Invoke();
        // The listeners are dropped after the call and the flag is lowered, so the reveal happens
        // once until something arms checkHalfPathRate again.
        OnHalfPathComplete.Clear();
        checkHalfPathRate = false;
    }
}

void CarController::StepWheels(bool value) {
    // The bars are gathered afresh at each call, so one added later is not stepped until this is
    // called again with true. Passing false leaves the list empty.
    stepsWheels = value;
    antiRollBars.clear();
    if (value) {
        for (AntiRollBar* bar : GetSceneObject().GetComponents<AntiRollBar>()) {
            antiRollBars.emplace_back(bar);
        }
    }
}

void CarController::OnUpdate() {
    if (stepsWheels && wheels) {
        wheels->UpdateFrame();
    }
    deltaTime = engine::Time::DeltaTime();
    // Runs before the split on Active, since the particles, the reading and the turbo cut-off
    // below all use SpeedFactor. Its speed comes from the last physics step.
    UpdateSpeedFactor();
    // One phase for the whole tick: one raised while it runs counts from the next.
    const std::optional<Core::Phase> phase = gamePhase;
    // A waiting car still shows itself and sounds, but its AI, skid, arcade and engine modules do
    // not tick. The player's car also keeps its tracker, assists and inputs running.
    if (!Active()) {
        if (phase == Core::Phase::LEVEL_LOADED) {
            // The plain top speed, reversing too.
            const float top = engine->TopSpeed();
            ParticleFactor = top == 0.0f ? 0.0f : math::Clamp01(std::abs(localForwardVelocity) / top);
        }
        ReadCar();
        visuals->Update(deltaTime);
        ReadCarForSound();
        sound->IntroUpdate(deltaTime);
        if (IsPlayer()) {
            WP_Tracker->Update(deltaTime);
            assists->Update(deltaTime);
            inputs->Update(deltaTime);
        }
        // Only the spin is settled during the countdown; the linear velocity is not touched here.
        // A kinematic body is skipped because forces and velocities do not drive it.
        if (phase == Core::Phase::COUNT_DOWN && Rigid && !Rigid->IsKinematic()) {
            Rigid->SetAngularVelocity(Settle(Rigid->AngularVelocity(), deltaTime));
        }
        return;
    }
    if (!visualsManipulating) {
        // The larger of the two wins, so a slow car that skids hard still gets a high factor.
        // While visualsManipulating is set, the last value stays.
        ParticleFactor = std::max(SpeedFactor, wheels ? wheels->GetSkidIntensity(45.0f) : 0.0f);
    }
    if (!IsPlayer() && State() != RaceState::Tutorial) {
        ai->Update(deltaTime);
    }
    // This reading precedes the modules, so the visuals' turn comes with inputs and engine values
    // left by the previous frame. ReadCarForSound reads again after the engine has ticked, so the
    // sound follows the current frame.
    ReadCar();
    visuals->Update(deltaTime);
    WP_Tracker->Update(deltaTime);
    assists->Update(deltaTime);
    inputs->Update(deltaTime);
    skidCalculus->Update(deltaTime);
    arcade->Update(deltaTime);
    engine->Update(deltaTime);
    ReadCarForSound();
    sound->Update(deltaTime);
    if (State() == RaceState::Started) {
        if (_racerData) {
            // The lap time is the mode's clock less the time already booked: a clock of 95 and a
            // total of 60 give 35.
            _racerData->lapTimer = Core::GameModeServices::Current().LapTimer() - _racerData->totalTime;
        }
        if (IsPlayer()) {
            if (_racerData) {
                _racerData->UpdateCondition();
            }
            if (inputs->Controls().turbo) {
                InputManager::OnTurboClick();
            }
            InputManager::GamepadUpdate();
            CheckLastLap();
            // Braking below a fifth of top speed cuts a running boost short.
            if (IsTurboRunning() && inputs->brakePressed && SpeedFactor < 0.2f && turbo) {
                turbo->Interrupt(true);
            }
            if (hiSpeed) {
                hiSpeed->OnUpdate(deltaTime);
            }
        }
    }
    if (phase == Core::Phase::START) {
        CheckRecovery();
        // The turbo ticks after both readings, so a change made here reaches the presentation with
        // the next frame's reading.
        if (turboModuleEnabled && turbo && turbo->Active()) {
            turbo->OnUpdate(deltaTime);
        }
    }
}

void CarController::OnFixedUpdate() {
    if (stepsWheels) {
        for (const engine::Ref<AntiRollBar>& bar : antiRollBars) {
            // A bar may have been destroyed or disabled since StepWheels gathered it, so each one
            // is checked at every step.
            if (bar && bar->IsActiveAndEnabled()) {
                bar->Step();
            }
        }
        if (wheels) {
            wheels->StepPhysics();
        }
    }
    fixedDeltaTime = engine::Time::FixedDeltaTime();
    sound->FixedUpdate(fixedDeltaTime);
    if (Rigid) {
        velocity = Rigid->Velocity();
        angularVelocity = Rigid->AngularVelocity();
    }
    angularVelocityY = angularVelocity.y;
    // The old local velocity must be saved before it is overwritten, as the acceleration is their
    // difference over the step: from 10 to 10.4 in 0.02 s gives 20.
    _prevLocalVelocity = localVelocity;
    localVelocity = GetTransform().InverseTransformDirection(velocity);
    localForwardVelocity = localVelocity.z;
    localAcceleration = (localVelocity - _prevLocalVelocity) / fixedDeltaTime;
    localForwardAcceleration = localAcceleration.z;
    velocityMagnitude = velocity.Magnitude();
    if (!Active()) {
        // A car that has finished its intro but not started is brought to rest, spin and speed
        // alike. The velocities sampled above keep their values from before this settling.
        if (State() == RaceState::None && introComplete && Rigid && !Rigid->IsKinematic()) {
            Rigid->SetAngularVelocity(Settle(Rigid->AngularVelocity(), fixedDeltaTime));
            Rigid->SetVelocity(Settle(Rigid->Velocity(), fixedDeltaTime));
        }
        return;
    }
    engine->FixedUpdate(fixedDeltaTime);
    assists->FixedUpdate(fixedDeltaTime);
    CheckIgnoreCollision();
    if (State() != RaceState::Started) {
        return;
    }
    const Vector3 level(velocity.x, 0.0f, velocity.z);
    const float speed = level.Magnitude();
    const Vector3 direction = speed > 1e-5f ? level / speed : Vector3::Zero();
    engine::RaycastHit hit;
    // The sweep looks one and a half steps ahead along the level direction: at speed 50 and a step
    // of 0.02 s it covers 1.5. Touching the road layer does not count as a coming collision.
    willCollide = Rigid && Rigid->SweepTest(direction, hit, speed * 1.5f * fixedDeltaTime) && hit.sceneObject &&
                  hit.sceneObject->Layer() != Core::Layers::Road();
    if (!IsPlayer()) {
        ai->FixedUpdate(fixedDeltaTime);
    } else if (drift) {
        drift->OnFixedUpdate(fixedDeltaTime);
    }
}

} // namespace Module::Cars
