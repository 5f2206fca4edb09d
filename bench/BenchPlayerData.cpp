#include "LatePlayer.h"
#include "TemporaryDataFolder.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerDataContainer.h"
#include "engine/core/Engine.h"
#include "engine/storage/DataFolder.h"
#include "foundation/time/UTCTime.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TemporaryDataFolder temporaryDataFolder;

// What a save costs the main thread: a copy of the container's saved state, queued for the worker thread. Its
// conversion to JSON, serialising, encryption and the durable write (write, sync, rename, folder sync) run there;
// each is let finish outside the timing, so no save replaces another, and its own time is reported apart as
// "workerWriteMs".
void SaveFullPlayer(benchmark::State& state) {
    PlayerDataBench bench;
    std::chrono::duration<double, std::milli> writing{0};
    for (auto _ : state) {
        if (PlayerDataBench::Save() != PlayerDB::Error::None) {
            state.SkipWithError("the save failed");
            break;
        }
        state.PauseTiming();
        const auto started = std::chrono::steady_clock::now();
        const PlayerDB::Error written = PlayerDB::Flush("Bench@PlayerDB");
        writing += std::chrono::steady_clock::now() - started;
        state.ResumeTiming();
        if (written != PlayerDB::Error::None) {
            state.SkipWithError("the write failed");
            break;
        }
    }
    state.counters["fileBytes"] = PlayerDataBench::FileBytes();
    state.counters["workerWriteMs"] = benchmark::Counter(writing.count(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(SaveFullPlayer)->Unit(benchmark::kMillisecond);

// Reading, decrypting and building the whole container, as the start of a run does.
void LoadFullPlayer(benchmark::State& state) {
    PlayerDataBench bench;
    for (auto _ : state) {
        PlayerDB::Load("Bench@PlayerDB");
        if (!PlayerDB::DataLoaded()) {
            state.SkipWithError("the load failed");
            break;
        }
        benchmark::DoNotOptimize(PlayerDB::User().xp);
    }
    state.counters["fileBytes"] = PlayerDataBench::FileBytes();
    state.counters["cars"] = static_cast<double>(PlayerDB::Cars().cars.size());
}
BENCHMARK(LoadFullPlayer)->Unit(benchmark::kMillisecond);

} // namespace
