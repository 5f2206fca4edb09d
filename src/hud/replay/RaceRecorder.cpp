/*
 * Samples a car's state at intervals during a race and keeps the samples in memory. The START
 * phase switches recording on and starts the fixed tick if it isn't running; the tick adds to two
 * parallel lists, one of snapshots and one of the clock times they were taken at. Entry i of one
 * list belongs to entry i of the other, so both must be changed together. FINISH begins a delayed
 * stop that first ends the sampling and later removes the tick.
 */
#include "hud/replay/RaceRecorder.h"

#include "cars/controller/CarController.h"
#include "cars/modules/Engine.h"
#include "cars/modules/Inputs.h"
#include "cars/presentation/CarSoundSeam.h"
#include "cars/presentation/CarVisualsSeam.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/Json.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/time/Time.h"
#include "race/flow/GameManager.h"

#include <cmath>

namespace Module::Replay {

namespace {

// The step length of the engine's first frames, before its fixed step has settled.
constexpr float FirstFramesStep = 0.02f;
// Frames 0, 1 and 2 take the fixed 0.02 step, the same three frames that the replayer treats as
// unsettled.
constexpr std::int64_t SettledFrame = 3;

engine::Vector3 RoundVector(const engine::Vector3& value) {
    return {RaceRecorder::Round(value.x), RaceRecorder::Round(value.y), RaceRecorder::Round(value.z)};
}

} // namespace

float RaceRecorder::Round(float value) {
    // The default rounding mode rounds ties to even.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * 100.0) / 100.0);
}

// A part the car lacks leaves its fields at the Snapshot's defaults. Position and local Euler
// angles are read here because ApplySnapshot writes back that same pair.
Snapshot RaceRecorder::Take(const Cars::CarController& car) {
    const engine::Transform& root = car.GetTransform();
    Snapshot snapshot;
    snapshot.position = RoundVector(root.Position());
    snapshot.rotation = RoundVector(root.LocalEulerAngles());
    snapshot.speedFactor = Round(car.SpeedFactor);
    snapshot.angularVelocity = Round(car.angularVelocityY);
    if (car.visuals) {
        snapshot.slideAmount = Round(car.visuals->slideAmount);
        snapshot.stopLightsOn = car.visuals->stopLigthtsOn;
    }
    if (const Cars::Wheels* wheels = car.wheels.Get()) {
        snapshot.skidTotal = Round(wheels->SkidTotal);
    }
    if (car.inputs) {
        snapshot.steerAngle = Round(car.inputs->steerAngle);
    }
    if (car.engine) {
        snapshot.shifting = car.engine->isShifting;
        snapshot.RPM = Round(car.engine->RPM());
    }
    if (car.sound) {
        snapshot.speed = Round(car.sound->Speed());
    }
    return snapshot;
}

bool RaceRecorder::IsValid() const {
    return !snapshots.empty() && snapshots.size() == times.size();
}

void RaceRecorder::Stop() {
    StopAsync().Forget();
}

void RaceRecorder::OnCreate() {
    PlayerLoopMono::OnCreate();
    Core::GameManager::OnGamePhaseChanged.Add(this, &RaceRecorder::OnGamePhaseChanged);
}

void RaceRecorder::OnDestroy() {
    PlayerLoopMono::OnDestroy();
    Core::GameManager::OnGamePhaseChanged.Remove(this, &RaceRecorder::OnGamePhaseChanged);
}

// Undoes what a replayer's TakeOverCar did to the same car: the controller runs again and the body
// answers to physics.
void RaceRecorder::OnEnable() {
    PlayerLoopMono::OnEnable();
    if (Cars::CarController* driven = Car()) {
        driven->SetEnabled(true);
        if (engine::RigidBody* body = driven->Rigid.Get()) {
            body->SetIsKinematic(false);
        }
    }
    canRecord = true;
}

void RaceRecorder::OnGamePhaseChanged(Core::Phase phase) {
    if (phase == Core::Phase::START) {
        canRecord = true;
        // After a finish the tick may already be disposed, so a new start has to run it again; the
        // check avoids starting it twice.
        if (!IsFixedUpdateRunning()) {
            RunFixedUpdateManual();
        }
    } else if (phase == Core::Phase::FINISH) {
        Stop();
    }
}

engine::Task<void> RaceRecorder::StopAsync() {
    // Destroying the recorder cancels either wait, and the empty catch then ends the task before
    // it touches the object again.
    const engine::CancellationToken token = GetCancellationTokenOnDestroy();
    try {
        co_await engine::DelayMs(StopDelayMs, engine::DelayType::Unscaled, token);
        canRecord = false;
        co_await engine::DelayMs(DisposeDelayMs, engine::DelayType::Unscaled, token);
        DisposeFixedUpdate();
    } catch (const engine::OperationCanceledException&) {
    }
}

void RaceRecorder::OnFixedUpdate() {
    const Cars::CarController* driven = Car();
    // Returning before the clock moves means that myTime counts recorded time only.
    if (!canRecord || !driven || !driven->Rigid) {
        return;
    }
    const float dt =
        engine::Time::FrameCount() < SettledFrame ? FirstFramesStep : engine::Time::UnscaledFixedDeltaTime();
    myTime += dt;
    // The timer restarts from zero and drops any overshoot, so the real spacing is a whole number
    // of steps. With steps of 0.03 and an interval of 0.08, samples fall at 0.12 and 0.21; storing
    // myTime keeps those true times.
    if (recordingTimer >= recordingInterval) {
        recordingTimer = 0.0f;
        snapshots.push_back(Take(*driven));
        times.push_back(myTime);
    }
    recordingTimer += dt;
}

Cars::CarController* RaceRecorder::Car() {
    if (!car) {
        car = GetSceneObject().GetComponent<Cars::CarController>();
    }
    return car.Get();
}

void RaceRecorder::Deserialize(const engine::Json& data) {
    PlayerLoopMono::Deserialize(data);
    recordingInterval = engine::JsonValue(data, "recordingInterval", recordingInterval);
}

} // namespace Module::Replay
