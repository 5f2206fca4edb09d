#include "engine/core/Engine.h"
#include "modes/extra/Countries.h"
#include "modes/extra/UName.h"
#include "modes/extra/UNameTables.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

// A ten-row board of generated rivals, as the timed events and leaderboards fill one; the catalogues are loaded
// before the first measured call.
void GetMultipleForATenEntryBoard(benchmark::State& state) {
    engine::Engine::Boot();
    Module::Core::Extra::Countries::GetRandomCountry();
    UNameTables::Instance();
    std::array<Module::Core::Opponent, 10> board;
    for (auto _ : state) {
        UName::GetMultiple(board);
        benchmark::DoNotOptimize(board);
    }
    engine::Engine::Shutdown();
}
BENCHMARK(GetMultipleForATenEntryBoard)->Unit(benchmark::kMicrosecond);

} // namespace
