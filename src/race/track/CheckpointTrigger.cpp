/*
 * Handles the player's pass through a checkpoint: the racer is told first, then a finish point
 * changes the game phase, and last the whole object is destroyed.
 */
#include "race/track/CheckpointTrigger.h"

#include "cars/controller/CarController.h"
#include "cars/services/GameManagerServices.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "foundation/constants/Tags.h"
#include "race/racers/Racer.h"
#include "race/track/TrackCars.h"

namespace Module::Core {

bool CheckpointTrigger::IsFinishPoint() const {
    return GetSceneObject().HasTag("Finish");
}

void CheckpointTrigger::OnTriggerEnter(engine::Collider& other) {
    const engine::SceneObject& object = other.GetSceneObject();
    if (!Tags::IsPlayer(&object)) {
        return;
    }
    if (Racer* racer = TrackCars::RacerOf(TrackCars::FindController(object))) {
        racer->CheckpointTriggerEvent(this);
        if (IsFinishPoint()) {
            GameManagerServices::Current().ChangeGamePhase(Phase::FINISH);
        }
    }
    // Reached even when no racer was found, so a player-tagged collider uses the checkpoint up
    // either way; other colliders return above and leave it in place.
    engine::Destroy(&GetSceneObject());
}

void CheckpointTrigger::Deserialize(const engine::Json& data) {
    index = engine::JsonValue(data, "index", index);
    distance = engine::JsonValue(data, "distance", distance);
}

} // namespace Module::Core
