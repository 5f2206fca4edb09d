#include "SixCarRallycross.h"
#include "TemporaryDataFolder.h"
#include "cars/controller/CarController.h"
#include "cars/race/GamePhase.h"
#include "engine/core/SceneObject.h"
#include "engine/time/GameFrame.h"
#include "game/BootGame.h"
#include "hud/replay/RaceRecorder.h"
#include "hud/replay/RaceReplayer.h"
#include "tools/GameRace.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using Module::Replay::RaceRecorder;
using Module::Replay::RaceReplayer;

// The player data the rivals' tuning reads lives in a folder of this run, never the user's.
TemporaryDataFolder temporaryDataFolder;

// Recorded before the replays are timed: longer than the timed frames replay.
constexpr float RecordedSeconds = 40.0f;

// The six-car rallycross once it has started, a recorder on every driving car.
struct RecordedRace {
    Module::Cars::GameRace race;
    std::vector<RaceRecorder*> recorders;

    bool Start(std::string& error) {
        if (!race.Start(SixCarRallycross(), error)) {
            return false;
        }
        while (race.GamePhase() != Module::Core::Phase::START && race.Time() < 120.0f) {
            race.Step();
        }
        for (int index = 0; index < race.CarCount(); ++index) {
            if (Module::Cars::CarController* car = race.DrivingCar(index)) {
                recorders.push_back(&car->GetSceneObject().AddComponent<RaceRecorder>());
            }
        }
        return true;
    }
};

// Each iteration steps the race one frame (not timed) and times one physics-step tick of each car's component.
template <typename Tick>
void TimePerCar(benchmark::State& state, RecordedRace& recorded, const std::vector<Tick*>& ticks) {
    double seconds = 0.0;
    long carTicks = 0;
    for (auto _ : state) {
        recorded.race.Step();
        const auto before = std::chrono::steady_clock::now();
        for (Tick* tick : ticks) {
            tick->OnFixedUpdate();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - before;
        state.SetIterationTime(took.count());
        seconds += took.count();
        carTicks += static_cast<long>(ticks.size());
    }
    state.counters["cars"] = static_cast<double>(ticks.size());
    state.counters["us_per_car_step"] = carTicks > 0 ? seconds * 1e6 / static_cast<double>(carTicks) : 0.0;
}

void WithRecordedRace(benchmark::State& state, const std::function<void(RecordedRace&)>& run) {
    BootGame();
    {
        RecordedRace recorded;
        std::string error;
        if (!recorded.Start(error)) {
            state.SkipWithError(error.c_str());
        } else {
            run(recorded);
        }
    }
    ShutdownGame();
}

// A recorder's tick on each of the six racing cars: the clock, and every fourth step a rounded snapshot appended.
void RecorderStepPerCar(benchmark::State& state) {
    WithRecordedRace(state, [&state](RecordedRace& recorded) { TimePerCar(state, recorded, recorded.recorders); });
}
BENCHMARK(RecorderStepPerCar)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1200);

// A replayer's tick on each of the six cars, playing what its recorder took: the pair, the interpolation and the
// snapshot fed to the root, the wheels, the visuals and the sound.
void ReplayerStepPerCar(benchmark::State& state) {
    WithRecordedRace(state, [&state](RecordedRace& recorded) {
        for (int frame = 0; frame < engine::GameFrame::In(RecordedSeconds); ++frame) {
            recorded.race.Step();
        }
        std::vector<RaceReplayer*> replayers;
        for (RaceRecorder* recorder : recorded.recorders) {
            recorder->canRecord = false;
            RaceReplayer& replayer = recorder->GetSceneObject().AddComponent<RaceReplayer>();
            replayer.Play();
            replayers.push_back(&replayer);
        }
        TimePerCar(state, recorded, replayers);
    });
}
BENCHMARK(ReplayerStepPerCar)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(800);

} // namespace
