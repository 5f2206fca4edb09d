#include "engine/time/GameFrame.h"
#include "game/BootGame.h"
#include "tools/DriveSession.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

// Physics steps of cars at full throttle on the test road, one frame (one fixed step) per iteration. Counters:
// microseconds per car per step and simulated seconds per CPU second.
void DriveOnTheTestRoad(benchmark::State& state) {
    BootGame();
    Module::Cars::DriveSetup setup;
    setup.carId = 30001;
    setup.level = 3;
    setup.cars = static_cast<int>(state.range(0));
    std::string error;
    Module::Cars::DriveScript::Parse("0 1 0 0\n20 1 0 0.3\n", setup.script, error);
    Module::Cars::DriveSession session;
    if (!session.Start(setup, error)) {
        state.SkipWithError(error.c_str());
        ShutdownGame();
        return;
    }
    // Settled on the wheels and moving before timing.
    session.RunFrames(100);
    const auto started = std::clock();
    for (auto _ : state) {
        session.RunFrames(1);
    }
    const double cpuSeconds = static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC;
    const double steps = static_cast<double>(state.iterations());
    state.counters["us_per_car_step"] = cpuSeconds * 1e6 / (steps * static_cast<double>(setup.cars));
    state.counters["sim_s_per_cpu_s"] = steps * engine::GameFrame::Seconds() / cpuSeconds;
    ShutdownGame();
}
BENCHMARK(DriveOnTheTestRoad)->Arg(1)->Arg(6)->Iterations(2500)->Unit(benchmark::kMicrosecond);

} // namespace
