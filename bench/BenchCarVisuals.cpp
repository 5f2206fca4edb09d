#include "TemporaryDataFolder.h"
#include "cars/controller/CarController.h"
#include "cars/modules/Inputs.h"
#include "cars/presentation/CarVisualsSeam.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/time/GameFrame.h"
#include "game/BootGame.h"
#include "presentation/car/SkidmarkRenderer.h"
#include "race/flow/GameManager.h"
#include "tools/GameRace.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>

namespace {

TemporaryDataFolder temporaryDataFolder;

// One car's skid marks in a frame: each of its four wheels adds a point chained to its last, then the frame's fade
// and the arrays handed to the mesh (the draw's upload is the back end's, not measured here).
void SkidMarksPerCarAndFrame(benchmark::State& state) {
    BootGame();
    {
        engine::Material material;
        auto& marks = engine::SceneObject::Create("Skidmarks").AddComponent<Module::Cars::SkidmarkRenderer>();
        marks.SetEnabled(false);
        marks.material = &material;
        marks.SetEnabled(true);
        std::array<int, 4> last{-1, -1, -1, -1};
        float z = 0.0f;
        const engine::Vector3 up(0.0f, 1.0f, 0.0f);
        for (auto _ : state) {
            for (int wheel = 0; wheel < 4; ++wheel) {
                last[wheel] = marks.AddMark(engine::Vector3(0.4f * static_cast<float>(wheel), 0.0f, z), up, 0.8f, 1.0f,
                                            0.3f, last[wheel]);
            }
            z += 0.5f;
            marks.OnLateUpdate();
        }
        benchmark::DoNotOptimize(marks.SegmentCount());
    }
    ShutdownGame();
}
BENCHMARK(SkidMarksPerCarAndFrame)->Unit(benchmark::kMicrosecond);

// The player's car visuals' frame update while it races on gravel: dirt, exhaust, tyre sprays, lights and dust.
void VisualsUpdateOfARacingCar(benchmark::State& state) {
    BootGame();
    {
        Module::Cars::GameRace race;
        std::string error;
        if (!race.Start({}, error)) {
            state.SkipWithError(error.c_str());
        }
        while (race.GamePhase() != Module::Core::Phase::START && race.Time() < 120.0f) {
            race.Step();
        }
        // The player's throttle held down, as a player races: the start's dust ramp counts only the raw throttle,
        // which the autopilot leaves alone, so without it the car would throw no dust.
        Module::Cars::CarController* car = race.DrivingCar(0);
        car->inputs->accelRaw = 1.0f;
        const float until = race.Time() + 5.0f;
        while (race.Time() < until) {
            race.Step();
        }
        for (auto _ : state) {
            car->visuals->Update(engine::GameFrame::Seconds());
        }
    }
    ShutdownGame();
}
BENCHMARK(VisualsUpdateOfARacingCar)->Unit(benchmark::kMicrosecond);

} // namespace
