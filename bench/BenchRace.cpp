#include "TemporaryDataFolder.h"
#include "game/BootGame.h"
#include "tools/GameRace.h"
#include "tools/RaceSession.h"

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

// One race of the session kind on a fresh engine; false with the reason when it could not start.
template <typename Session, typename Setup> bool RunRace(const Setup& setup, Measures& measures, std::string& error) {
    BootGame();
    bool started = false;
    {
        Session session;
        started = session.Start(setup, error);
        const double start = ThreadCpuSeconds();
        while (started && !session.Finished() && session.Time() < setup.timeLimit) {
            const auto before = std::chrono::steady_clock::now();
            session.Step();
            const std::chrono::duration<double> step = std::chrono::steady_clock::now() - before;
            measures.slowestStep = std::max(measures.slowestStep, step.count());
        }
        measures.cpu += ThreadCpuSeconds() - start;
        measures.simulated += session.Time();
        measures.steps += session.Frames();
        measures.carSteps += static_cast<long>(session.Frames()) * session.CarCount();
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

// A race simulated to its end on one core.
template <typename Session = Module::Cars::RaceSession, typename Setup = Module::Cars::RaceSetup>
void Race(benchmark::State& state, const Setup& setup) {
    Measures measures;
    for (auto _ : state) {
        std::string error;
        if (!RunRace<Session>(setup, measures, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    Report(state, measures);
}

// Six car templates, three laps of the test circuit.
void SixCarRace(benchmark::State& state) {
    Race(state, Module::Cars::RaceSetup{});
}
BENCHMARK(SixCarRace)->Unit(benchmark::kMillisecond)->Iterations(3);

// Six catalogue cars, three laps of a game circuit from its endurance grid.
void SixCarRaceOnAGameCircuit(benchmark::State& state) {
    Module::Cars::RaceSetup setup;
    setup.scene = "OstenRing";
    setup.group = "EnduranceObjects";
    setup.carIds = {500001, 10001, 700001, 800001, 30001, 600001};
    Race(state, setup);
}
BENCHMARK(SixCarRaceOnAGameCircuit)->Unit(benchmark::kMillisecond)->Iterations(3);

// A championship stage of a game track through the race core: the game manager's phases from the mode's creation,
// the scene load, the race type, the player's car on the autopilot, the checkpoints and the finish.
void ChampionshipStageThroughTheRaceCore(benchmark::State& state) {
    Race<Module::Cars::GameRace>(state, Module::Cars::GameRaceSetup{});
}
BENCHMARK(ChampionshipStageThroughTheRaceCore)->Unit(benchmark::kMillisecond)->Iterations(3);

// A rallycross race through the race core: the player's car on the autopilot against five rivals, two laps of a
// rallycross circuit with its joker lap, to the player's finish.
void SixCarRallycrossThroughTheRaceCore(benchmark::State& state) {
    Module::Cars::GameRaceSetup setup;
    setup.type = Module::Cars::RaceTypeKind::Rallycross;
    setup.track = "DuskholmRallycross";
    setup.laps = 2;
    setup.rivalCarIds = {10001, 700001, 800001, 30001, 600001};
    Race<Module::Cars::GameRace>(state, setup);
}
BENCHMARK(SixCarRallycrossThroughTheRaceCore)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
