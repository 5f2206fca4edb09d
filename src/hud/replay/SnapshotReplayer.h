#pragma once

#include "cars/wheels/Snapshot.h"
#include "engine/core/Object.h"
#include "foundation/playerloop/PlayerLoopMono.h"

#include <span>

namespace Module::Cars {
class CarController;
}

namespace Module::Replay {

using Cars::Snapshot;

// What both replayers share: a recording played on the kinematic car they sit on, one pair of snapshots at a time,
// interpolated on the game's clock and fed to the car's root, wheels, visuals and sound as if it drove.
class SnapshotReplayer : public OstrelLib::PlayerLoop::PlayerLoopMono, public OstrelLib::PlayerLoop::IFixedUpdate {
public:
    // The lists played; they belong to whoever handed them over.
    std::span<const Snapshot> snapshots;
    std::span<const float> times;
    int replayInd = 0;
    float earlierTime = 0.0f;
    float laterTime = 0.0f;
    Snapshot earlierSnapshot;
    Snapshot laterSnapshot;
    Snapshot lastSnapshot;
    Snapshot interpolatedSnapshot;
    bool complete = false;
    bool canReplay = false;
    float myTime = 0.0f;

    // Takes the next pair of snapshots; false at the end of the recording.
    bool TryFindNextSnapshot();
    // Positions and values linearly, each angle the shorter way round; the flags and the slide from `to`.
    static void LerpSnapshots(Snapshot& interpolated, const Snapshot& from, const Snapshot& to, float t);
    void ApplySnapshot(const Snapshot& snapshot);
    // The game time of this physics step: a replay follows slow motion and stands still in a pause.
    static float DeltaTime();

protected:
    // The car, looked up once.
    Cars::CarController* Car();
    // The car stops driving itself: its controller off, its body kinematic.
    void TakeOverCar();
    // Plays the lists from their start.
    void Begin(std::span<const Snapshot> played, std::span<const float> playedTimes);
    // One physics step of the replay clock.
    void Advance();

private:
    engine::Ref<Cars::CarController> car;
};

} // namespace Module::Replay
