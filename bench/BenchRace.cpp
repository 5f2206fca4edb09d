#include "SixCarRallycross.h"
#include "TemporaryDataFolder.h"
#include "game/BootGame.h"
#include "tools/GameRace.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// CPU seconds of this thread, for the real-time factor of one core.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The player data the rivals' tuning reads lives in a folder of this run, never the user's.
TemporaryDataFolder temporaryDataFolder;

// What the simulated races took.
struct Measures {
    double simulated = 0.0;
    double cpu = 0.0;
    double slowestStep = 0.0;
    long steps = 0;
    long carSteps = 0;
};

// One race through the race core on a fresh game, to the player's finish; false with the reason when it could not
// start.
bool RunRace(const Module::Cars::GameRaceSetup& setup, Measures& measures, std::string& error) {
    BootGame();
    bool started = false;
    {
        Module::Cars::GameRace race;
        started = race.Start(setup, error);
        const double start = ThreadCpuSeconds();
        while (started && !race.Finished() && race.Time() < setup.timeLimit) {
            const auto before = std::chrono::steady_clock::now();
            race.Step();
            const std::chrono::duration<double> step = std::chrono::steady_clock::now() - before;
            measures.slowestStep = std::max(measures.slowestStep, step.count());
        }
        measures.cpu += ThreadCpuSeconds() - start;
        measures.simulated += race.Time();
        measures.steps += race.Frames();
        measures.carSteps += static_cast<long>(race.Frames()) * race.CarCount();
    }
    ShutdownGame();
    return started;
}

// Simulated seconds per CPU second, physics steps per CPU second, CPU microseconds per car and step, and the slowest
// step's wall time.
void Report(benchmark::State& state, const Measures& measures) {
    if (measures.cpu <= 0.0) {
        return;
    }
    state.counters["xRT"] = measures.simulated / measures.cpu;
    state.counters["steps_per_s"] = static_cast<double>(measures.steps) / measures.cpu;
    state.counters["us_per_car_step"] = measures.cpu * 1e6 / static_cast<double>(std::max(measures.carSteps, 1L));
    state.counters["slowest_step_ms"] = measures.slowestStep * 1e3;
    state.counters["simulated_s"] = measures.simulated / static_cast<double>(state.iterations());
}

// A race simulated to the player's finish on one core.
void Race(benchmark::State& state, const Module::Cars::GameRaceSetup& setup) {
    Measures measures;
    for (auto _ : state) {
        std::string error;
        if (!RunRace(setup, measures, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    Report(state, measures);
}

// A championship stage of a game track through the race core: the game manager's phases from the mode's creation,
// the scene load, the race type, the player's car on the autopilot, the checkpoints and the finish.
void ChampionshipStageThroughTheRaceCore(benchmark::State& state) {
    Race(state, Module::Cars::GameRaceSetup{});
}
BENCHMARK(ChampionshipStageThroughTheRaceCore)->Unit(benchmark::kMillisecond)->Iterations(3);

// The six-car rallycross race through the race core, to the player's finish.
void SixCarRallycrossThroughTheRaceCore(benchmark::State& state) {
    Race(state, SixCarRallycross());
}
BENCHMARK(SixCarRallycrossThroughTheRaceCore)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
