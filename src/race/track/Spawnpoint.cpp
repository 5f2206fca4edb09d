/*
 * Prepares a starting place when it is created: it finds the intro stop line, records the pose and
 * starts a background task that hands its waypoint to the racers. Deserialize() must run before
 * OnCreate(), which looks the line up by the name read there. Place() returns the recorded pose,
 * so moving the object later does not change it.
 */
#include "race/track/Spawnpoint.h"

#include "cars/controller/CarController.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"
#include "race/flow/RaceModeSeam.h"
#include "race/racers/Racer.h"
#include "race/racers/RacerPlayer.h"

#include <exception>

namespace Module::Core {

namespace {

bool PlayerCarExists() {
    const RacerPlayer* player = RacerPlayer::Existing();
    // The mode is part of the condition because the loop after the wait uses RaceModeSeam::current
    // without a check of its own.
    return RaceModeSeam::current != nullptr && player != nullptr && static_cast<bool>(player->controller);
}

// Waits for the mode's player car, then starts every racer's waypoint tracking from the spawn point's waypoint as it
// stands by then.
engine::Task<void> ApplySpawnWaypoint(engine::Ref<Spawnpoint> spawnpoint, engine::CancellationToken token) {
    try {
        if (!PlayerCarExists()) {
            co_await engine::WaitUntil(PlayerCarExists, token);
        }
        // The wait can outlast the spawn point, so the Ref is tested before wpInd is read through
        // it.
        if (!spawnpoint) {
            co_return;
        }
        for (Racer* racer : RaceModeSeam::current->Racers()) {
            if (racer) {
                racer->SetSpawnWaypointInd(spawnpoint->wpInd);
            }
        }
    } catch (const std::exception& error) {
        // Nothing awaits the forgotten task, so its exceptions end here as a log line.
        engine::Log::Info("Spawn point waypoint: {}", error.what());
    }
}

} // namespace

SpawnPlace Spawnpoint::Place() const {
    return SpawnPlace{introFinishLine, side, position, rotation};
}

void Spawnpoint::Deserialize(const engine::Json& data) {
    wpInd = engine::JsonValue(data, "wpInd", wpInd);
    side = engine::JsonValue(data, "side", side);
    introFinishLineName = engine::JsonValue(data, "introFinishLine", introFinishLineName);
}

void Spawnpoint::OnCreate() {
    if (!introFinishLine && !introFinishLineName.empty()) {
        introFinishLine = GetTransform().Find(introFinishLineName);
    }
    position = GetTransform().Position();
    rotation = GetTransform().Rotation();
    ApplySpawnWaypoint(this, GetCancellationTokenOnDestroy()).Forget();
}

} // namespace Module::Core
