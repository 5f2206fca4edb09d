#include "TemporaryDataFolder.h"
#include "cars/race/GamePhase.h"
#include "data/PlayerDB.h"
#include "foundation/time/UTCTime.h"
#include "game/BootGame.h"
#include "tools/GameRace.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

// The player data the race end saves lives in a folder of this run, never the user's.
TemporaryDataFolder temporaryDataFolder;

// The frame in which a race on a fresh game is decided, timed: the mode's race end runs there on the main thread,
// with the experience, the level-ups, the pay and the save. The rest of the race is not timed. False with the reason
// when the race could not start or did not finish.
bool TimeTheFinish(const Module::Cars::GameRaceSetup& setup, double& seconds, std::string& error) {
    BootGame();
    bool finished = false;
    {
        Module::Cars::GameRace race;
        if (race.Start(setup, error)) {
            bool clockMoved = false;
            while (!race.Finished() && race.Time() < setup.timeLimit) {
                if (!clockMoved && race.GamePhase() == Module::Core::Phase::START) {
                    // Past the save throttle, so that the finish writes its save as a player's finish does.
                    UTCTime::SetTime(UTCTime::Time() + PlayerDB::SaveInterval);
                    clockMoved = true;
                }
                const auto before = std::chrono::steady_clock::now();
                race.Step();
                if (race.GamePhase() == Module::Core::Phase::FINISH) {
                    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
                    finished = true;
                    break;
                }
            }
            if (!finished) {
                error = "the race did not finish";
            }
        }
    }
    PlayerDB::Flush("Bench@RaceEnd");
    ShutdownGame();
    return finished;
}

void RaceEnd(benchmark::State& state, const Module::Cars::GameRaceSetup& setup) {
    for (auto _ : state) {
        double seconds = 0.0;
        std::string error;
        if (!TimeTheFinish(setup, seconds, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

// A free championship stage's finish frame.
void FreeRaceFinish(benchmark::State& state) {
    RaceEnd(state, Module::Cars::GameRaceSetup{});
}
BENCHMARK(FreeRaceFinish)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A versus series race's finish frame: the pay with its rewards and spins.
void VersusRaceFinish(benchmark::State& state) {
    Module::Cars::GameRaceSetup setup;
    setup.versusSeries = true;
    setup.carId = 30001;
    setup.carLevel = 3;
    RaceEnd(state, setup);
}
BENCHMARK(VersusRaceFinish)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
