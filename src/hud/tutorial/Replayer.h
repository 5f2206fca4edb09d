#pragma once

#include "cars/race/GamePhase.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "hud/replay/SnapshotReplayer.h"
#include "hud/replay/SnapshotSequence.h"

namespace Module::Tutorial {

// Plays the tutorial's recording of its car in the opening film: the player's for the player's car, the rival's
// otherwise. A skip of the film puts the car at the recording's end at once; the controls lesson's start ends the
// replay, and the race hands the car back to physics.
class Replayer : public Replay::SnapshotReplayer {
public:
    static constexpr const char* TypeName = "Replayer";
    // Unscaled milliseconds from the skip or the lesson's start until the replayer goes.
    static constexpr int DestroyDelayMs = 300;

    // The recording played; its lists are played in place.
    engine::Ref<const Replay::SnapshotSequence> sequence;

    void OnFixedUpdate() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGamePhaseChanged(Core::Phase phase);
    // Jumps to the last snapshot and stops the car.
    void Skip();
    engine::Task<void> DestroyLater(bool completeFirst);
};

} // namespace Module::Tutorial
