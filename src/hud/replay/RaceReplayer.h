#pragma once

#include "hud/replay/SnapshotReplayer.h"

#include <vector>

namespace Module::Replay {

// Plays back, on the same car, what the RaceRecorder beside it has just recorded; an authoring tool starts it.
class RaceReplayer : public SnapshotReplayer {
public:
    static constexpr const char* TypeName = "RaceReplayer";

    RaceReplayer();

    // Takes the car over and plays a copy of the recorder's lists; nothing happens without a recorder.
    void Play();
    void Stop();
    void OnFixedUpdate() override;

private:
    std::vector<Snapshot> playedSnapshots;
    std::vector<float> playedTimes;
};

} // namespace Module::Replay
