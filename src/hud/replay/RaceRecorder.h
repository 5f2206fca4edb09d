#pragma once

#include "cars/race/GamePhase.h"
#include "cars/wheels/Snapshot.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "foundation/playerloop/PlayerLoopMono.h"

#include <vector>

namespace Module::Cars {
class CarController;
}

namespace Module::Replay {

using Cars::Snapshot;

// Samples the state of the car it sits on every recordingInterval seconds of unscaled time while a race runs, and
// keeps the samples in memory; an authoring tool stores them as a recording. It drives its car by physics.
class RaceRecorder : public OstrelLib::PlayerLoop::PlayerLoopMono, public OstrelLib::PlayerLoop::IFixedUpdate {
public:
    static constexpr const char* TypeName = "RaceRecorder";
    // Unscaled seconds after the finish until recording stops, and after that until the tick goes.
    static constexpr int StopDelayMs = 200;
    static constexpr int DisposeDelayMs = 1000;

    bool canRecord = false;
    float recordingInterval = 0.08f;
    std::vector<Snapshot> snapshots;
    std::vector<float> times;
    float myTime = 0.0f;
    float recordingTimer = 0.0f;

    // Something was recorded and the two lists agree.
    bool IsValid() const;
    // Stops recording as the finish does.
    void Stop();
    void OnFixedUpdate() override;

    // A recorded value: to two decimals, half to even, computed in double precision.
    static float Round(float value);
    // The car's state now, every value rounded.
    static Snapshot Take(const Cars::CarController& car);

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Cars::CarController* Car();
    void OnGamePhaseChanged(Core::Phase phase);
    engine::Task<void> StopAsync();

    engine::Ref<Cars::CarController> car;
};

} // namespace Module::Replay
