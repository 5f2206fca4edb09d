/*
 * Moves cars between the normal and joker paths of their waypoint tracker and keeps the racer's
 * jokerState in step. OnTriggerEnter finds the car and its racer and dispatches on the trigger's
 * action. The usual course is None, Determine at a decision entry, Enter on the branch, Complete
 * at its exit; a decision exit puts Determine or Enter back to None.
 */
#include "race/track/JokerTrigger.h"

#include "cars/controller/CarController.h"
#include "cars/tracker/WaypointTracker.h"
#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"
#include "foundation/constants/Tags.h"
#include "race/racers/RacerRival.h"
#include "race/track/TrackCars.h"

namespace Module::Core {

namespace {

using JokerState = Racer::JokerState;

// Sends a car that never started the joker lap it was sent onto back onto the normal path.
engine::Task<void> RecallRival(engine::Ref<Cars::CarController> car, engine::CancellationToken token) {
    try {
        co_await engine::Delay(JokerTrigger::RivalJokerWindow, engine::DelayType::Unscaled, token);
    } catch (const engine::OperationCanceledException&) {
        // The token belongs to the car, so a cancelled wait means there is no car left to recall.
        co_return;
    }
    Cars::CarController* rival = car.Get();
    const Racer* racer = rival ? TrackCars::RacerOf(rival) : nullptr;
    // A progress distance of exactly 0 is taken to mean that the joker path was never begun; a car
    // with progress on it is left alone.
    if (racer && racer->jokerState != JokerState::Complete && rival->WP_Tracker &&
        rival->WP_Tracker->jokerProgressDistance == 0.0f) {
        rival->WP_Tracker->ToNormalPath();
    }
}

} // namespace

void JokerTrigger::Deserialize(const engine::Json& data) {
    action = engine::ReadEnum(data, "action", JokerActionNames, action);
    meshObject = engine::JsonValue(data, "mesh", meshObject);
}

void JokerTrigger::OnStart() {
    // A mesh that is already assigned wins over the lookup by name.
    if (mesh) {
        return;
    }
    if (engine::Transform* sign = GetSceneObject().GetTransform().Find(meshObject)) {
        mesh = sign->GetSceneObject().GetComponent<engine::MeshRenderer>();
    }
}

void JokerTrigger::OnTriggerEnter(engine::Collider& other) {
    const engine::SceneObject& object = other.GetSceneObject();
    if (!Tags::IsCar(&object)) {
        return;
    }
    Cars::CarController* car = TrackCars::FindController(object);
    Racer* racer = TrackCars::RacerOf(car);
    // A completed joker lap shuts the racer out of all four actions. The dereferences of car below
    // rely on RacerOf giving no racer for a null car.
    if (!racer || racer->jokerState == JokerState::Complete) {
        return;
    }
    switch (action) {
    case JokerAction::Enter:
        Entered(*car, *racer);
        break;
    case JokerAction::Exit:
        car->WP_Tracker->ToNormalPath();
        car->SetAssistPaused(false);
        // Only a racer that passed the entry completes the joker lap; in None or Determine the
        // exit resets path and assist but leaves the state.
        if (racer->jokerState == JokerState::Enter) {
            racer->JokerPathStateChanged(JokerState::Complete);
        }
        break;
    case JokerAction::DetermineIn:
        DetermineIn(*car, *racer);
        break;
    case JokerAction::DetermineOut:
        DetermineOut(*car, *racer);
        break;
    }
}

void JokerTrigger::Entered(Cars::CarController& car, Racer& racer) {
    car.WP_Tracker->ToJokerPath();
    if (car.IsPlayer()) {
        car.SetAssistPaused(false);
        if (engine::MeshRenderer* sign = mesh.Get()) {
            sign->SetEnabled(false);
        }
    }
    // None is accepted too, so a car that missed the decision entry can still start its joker lap;
    // a repeated pass in Enter reports no second change.
    if (racer.jokerState == JokerState::None || racer.jokerState == JokerState::Determine) {
        racer.JokerPathStateChanged(JokerState::Enter);
    }
}

void JokerTrigger::DetermineIn(Cars::CarController& car, Racer& racer) {
    if (racer.jokerState == JokerState::Determine) {
        // A second pass before the decision's exit takes the decision back.
        if (car.IsPlayer()) {
            racer.JokerPathStateChanged(JokerState::None);
        }
        // Other cars keep Determine, and returning here spares them a second recall task.
        return;
    }
    racer.JokerPathStateChanged(JokerState::Determine);
    // IsPlayer also holds for the player's car on autopilot, so the driver is tested as well; only
    // a human driver is left to choose, with the assist paused.
    if (car.IsPlayer() && car.driver == Cars::Driver::Player) {
        car.SetAssistPaused(true);
        return;
    }
    if (TakesJokerPathNow(car, racer)) {
        car.WP_Tracker->ToJokerPath();
        RecallRival(&car, car.GetCancellationTokenOnDestroy()).Forget();
    }
}

bool JokerTrigger::TakesJokerPathNow(const Cars::CarController& car, const Racer& racer) {
    // The autopilot drives the player's car through its joker lap the first time it can, as nobody is there to
    // choose; left on the main line it would always pay the penalty.
    if (car.IsPlayer()) {
        return racer.jokerState != JokerState::Complete;
    }
    // A racer of another type fails the cast and stays on the normal path.
    const auto* rival = dynamic_cast<const RacerRival*>(&racer);
    return rival && rival->DetermineForceUseJokerPath();
}

void JokerTrigger::DetermineOut(Cars::CarController& car, Racer& racer) {
    car.WP_Tracker->ToNormalPath();
    if (car.IsPlayer()) {
        car.SetAssistPaused(false);
        // With targetLaps 3 this holds while laps is 2.
        const bool lastLap = racer.laps + 1 == racer.targetLaps;
        if (racer.jokerState != JokerState::Complete && car.State() == Cars::RaceState::Started && lastLap) {
            OnPenalty();
        }
    }
    if (racer.jokerState == JokerState::Enter || racer.jokerState == JokerState::Determine) {
        racer.JokerPathStateChanged(JokerState::None);
    }
}

} // namespace Module::Core
