/*
 * Replays the neighbouring recorder's lists on the same car, one base-class Advance per fixed
 * tick, until the recording is complete.
 */
#include "hud/replay/RaceReplayer.h"

#include "engine/core/SceneObject.h"
#include "hud/replay/RaceRecorder.h"

namespace Module::Replay {

RaceReplayer::RaceReplayer() {
    // Its tick runs from Play.
    fixedUpdateRun = RunTrigger::Manual;
}

void RaceReplayer::Play() {
    const RaceRecorder* recorder = GetSceneObject().GetComponent<RaceRecorder>();
    if (!recorder) {
        return;
    }
    TakeOverCar();
    // The base class holds only spans, so these members must own the data and stay unchanged while
    // it plays.
    playedSnapshots = recorder->snapshots;
    playedTimes = recorder->times;
    Begin(playedSnapshots, playedTimes);
    RunFixedUpdateManual();
}

void RaceReplayer::Stop() {
    DisposeFixedUpdate();
}

void RaceReplayer::OnFixedUpdate() {
    if (complete) {
        DisposeFixedUpdate();
        return;
    }
    Advance();
}

} // namespace Module::Replay
