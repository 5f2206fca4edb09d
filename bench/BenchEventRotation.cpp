#include "TemporaryDataFolder.h"
#include "engine/core/Json.h"
#include "engine/resources/Resources.h"
#include "foundation/time/UTCTime.h"
#include "game/BootGame.h"
#include "modes/events/EventLayout.h"
#include "modes/events/EventLayouts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

TemporaryDataFolder temporaryDataFolder;

constexpr std::int64_t TenYears = 3652 * Module::Core::EventLayout::ONE_DAY;

// The authored rotation, its clock ten years (about 990 runs) after the start date.
Module::Core::EventLayouts& Rotation() {
    static Module::Core::EventLayouts rotation = [] {
        BootGame();
        Module::Core::EventLayouts made;
        made.ReadEventLayouts(engine::Resources::ReadAssetData("EventsGameMode").value_or(engine::Json()));
        if (made.eventLayouts.empty()) {
            std::fprintf(stderr, "The event layouts did not load\n");
            std::exit(1);
        }
        UTCTime::SetTime(Module::Core::EventLayouts::EventModeStartDate() + TenYears);
        return made;
    }();
    return rotation;
}

void ActiveLayoutTenYearsOn(benchmark::State& state) {
    const Module::Core::EventLayouts& rotation = Rotation();
    for (auto _ : state) {
        benchmark::DoNotOptimize(rotation.GetActiveEventLayout());
    }
}
BENCHMARK(ActiveLayoutTenYearsOn)->Unit(benchmark::kMicrosecond);

void NextLayoutTenYearsOn(benchmark::State& state) {
    const Module::Core::EventLayouts& rotation = Rotation();
    for (auto _ : state) {
        benchmark::DoNotOptimize(rotation.GetNextEventLayout());
    }
}
BENCHMARK(NextLayoutTenYearsOn)->Unit(benchmark::kMicrosecond);

} // namespace
