/*
 * Measures what waiting reward packs add to saving and loading a late player's data, with an empty
 * queue and with 100 packs. A bench object boots the engine, fills the player, queues the packs
 * and flushes the save, so the queue is in the file before a measured loop starts. The save loop
 * leaves the worker's write outside its timing; the load loop reads the file back and splits its
 * time between the load and the queue's rebuild.
 */
#include "LatePlayer.h"
#include "TemporaryDataFolder.h"
#include "data/PlayerDB.h"
#include "modes/collections/CarPart.h"
#include "modes/rewards/DoubleGiftBox.h"
#include "modes/rewards/GiftBoxPack.h"
#include "modes/rewards/PosterPack.h"
#include "modes/rewards/Rewards.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using namespace Module::Core;

TemporaryDataFolder temporaryDataFolder;

// Packs of every kind in turn, as races, events, spins and bonus races leave them.
void QueuePacks(int count) {
    std::vector<Module::Collections::CarPart> parts(3);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i].id = 101 + static_cast<std::int32_t>(i);
    }
    const std::vector<Module::Collections::Collection*> partList = {&parts[0], &parts[1], &parts[2]};
    // Each turn is expected to add one entry to the queue, spins included, since the load
    // benchmark compares the queue's count with the number asked for. With 100 packs the remainder
    // gives 20 of each kind.
    for (int i = 0; i < count; ++i) {
        const std::vector<Currency> pay = {Currency(FundType::Cash, 1000 + i, 1200 + i), Currency(FundType::Gold, 5, 7),
                                           Currency(FundType::Credits, 1)};
        switch (i % 5) {
        case 0:
            Rewards::EnqueueCurrencies(pay, "vs_game_over", 30001);
            break;
        case 1:
            // Boxes come at i = 1, 6, 11 and so on, so i % 8 runs 1, 6, 3, 0, 5, 2, 7, 4 and takes
            // every value from 0 to 7 within eight boxes.
            Rewards::Enqueue(DoubleGiftBox::Create(pay, "career_champ_go", 2, i % 8, nullptr));
            break;
        case 2:
            Rewards::Enqueue(GiftBoxPack::CreateCarPartBox("bonus_game_over", partList));
            break;
        case 3: {
            auto poster = std::make_shared<PosterPack>();
            poster->carId = 30001;
            poster->AddPosterPart(1, "lucky_time_vs")
                .AddPosterPart(7, "lucky_time_vs")
                .AddPosterPart(12, "lucky_time_vs");
            Rewards::Enqueue(poster);
            break;
        }
        default:
            Rewards::EnqueueSpins(4);
            break;
        }
    }
}

// The late player with `packs` reward packs waiting, saved.
struct QueuedPlayerBench : PlayerDataBench {
    // The base constructor has already saved the player without packs, so a second save and flush
    // are needed to get the queue into the file.
    explicit QueuedPlayerBench(int packs) {
        QueuePacks(packs);
        Save();
        PlayerDB::Flush("Bench@PlayerDB");
    }
};

// The main thread's part of a save (see the player data benchmark) with the queue in the container.
void SavePlayerWithQueue(benchmark::State& state) {
    QueuedPlayerBench bench(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (PlayerDataBench::Save() != PlayerDB::Error::None) {
            state.SkipWithError("the save failed");
            break;
        }
        state.PauseTiming();
        const PlayerDB::Error written = PlayerDB::Flush("Bench@PlayerDB");
        state.ResumeTiming();
        if (written != PlayerDB::Error::None) {
            state.SkipWithError("the write failed");
            break;
        }
    }
    state.counters["fileBytes"] = PlayerDataBench::FileBytes();
}
BENCHMARK(SavePlayerWithQueue)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

// A load as the start of a run does, then the first use of the queue, which rebuilds the packs from their stored
// form. "queueShare" is the rebuild's part of the whole.
void LoadPlayerWithQueue(benchmark::State& state) {
    QueuedPlayerBench bench(static_cast<int>(state.range(0)));
    std::chrono::duration<double, std::milli> loading{0};
    std::chrono::duration<double, std::milli> rebuilding{0};
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        PlayerDB::Load("Bench@PlayerDB");
        const auto loaded = std::chrono::steady_clock::now();
        const int packs = Rewards::Current().Count();
        const auto rebuilt = std::chrono::steady_clock::now();
        loading += loaded - started;
        rebuilding += rebuilt - loaded;
        // With no packs expected, a count of 0 would also match after a failed load, so the loaded
        // flag is checked as well.
        if (!PlayerDB::DataLoaded() || packs != state.range(0)) {
            state.SkipWithError("the load lost packs");
            break;
        }
    }
    state.counters["fileBytes"] = PlayerDataBench::FileBytes();
    state.counters["loadMs"] = benchmark::Counter(loading.count(), benchmark::Counter::kAvgIterations);
    state.counters["queueRebuildMs"] = benchmark::Counter(rebuilding.count(), benchmark::Counter::kAvgIterations);
    // For example, 6 ms of loading and 2 ms of rebuilding give 2 / 8 = 0.25.
    state.counters["queueShare"] = rebuilding.count() / (loading.count() + rebuilding.count());
}
BENCHMARK(LoadPlayerWithQueue)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
