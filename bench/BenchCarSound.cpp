#include "SixCarRallycross.h"
#include "TemporaryDataFolder.h"
#include "cars/controller/CarController.h"
#include "cars/presentation/CarSoundSeam.h"
#include "cars/race/GamePhase.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/time/GameFrame.h"
#include "game/BootGame.h"
#include "tools/GameRace.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// The player data the rivals' tuning reads lives in a folder of this run, never the user's.
TemporaryDataFolder temporaryDataFolder;

constexpr float SecondsIntoTheRace = 5.0f;

// The cars' sound updates of a racing frame in the six-car rallycross, sound effects on: the player's set with its
// engine layers and every part its template carries, and the five rivals' sets, all near each other after the
// start. Each iteration steps the race one frame (not timed) and times one sound update of every car.
void CarSoundUpdateInASixCarRace(benchmark::State& state) {
    BootGame();
    PlayerDB::Settings().sfx = true;
    PlayerDB::Settings().music = true;
    {
        Module::Cars::GameRace race;
        std::string error;
        if (!race.Start(SixCarRallycross(), error)) {
            state.SkipWithError(error.c_str());
        } else {
            while (race.GamePhase() != Module::Core::Phase::START && race.Time() < 120.0f) {
                race.Step();
            }
            for (int frame = 0; frame < engine::GameFrame::In(SecondsIntoTheRace); ++frame) {
                race.Step();
            }
            std::vector<Module::Cars::CarController*> cars;
            for (int index = 0; index < race.CarCount(); ++index) {
                if (Module::Cars::CarController* car = race.DrivingCar(index)) {
                    cars.push_back(car);
                }
            }
            double seconds = 0.0;
            long carUpdates = 0;
            for (auto _ : state) {
                race.Step();
                const auto before = std::chrono::steady_clock::now();
                for (Module::Cars::CarController* car : cars) {
                    car->sound->Update(engine::GameFrame::Seconds());
                }
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - before;
                state.SetIterationTime(took.count());
                seconds += took.count();
                carUpdates += static_cast<long>(cars.size());
            }
            state.counters["cars"] = static_cast<double>(cars.size());
            state.counters["us_per_car_frame"] = carUpdates > 0 ? seconds * 1e6 / static_cast<double>(carUpdates) : 0.0;
        }
    }
    ShutdownGame();
}
BENCHMARK(CarSoundUpdateInASixCarRace)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1200);

} // namespace
