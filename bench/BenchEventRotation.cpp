/*
 * Times how the events mode finds its active and next layouts when its clock stands far from the
 * start date. The first call of Rotation() boots the game and moves the clock, and later calls
 * return the same object. Each benchmark calls it before its timed loop, which keeps that setup
 * out of the figures.
 */
#include "TemporaryDataFolder.h"
#include "engine/core/Json.h"
#include "engine/resources/Resources.h"
#include "foundation/time/UTCTime.h"
#include "game/BootGame.h"
#include "modes/events/EventLayout.h"
#include "modes/events/EventLayouts.h"
#include "modes/events/EventsGameMode.h"
#include "race/services/RaceModeServices.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

TemporaryDataFolder temporaryDataFolder;

// 3,650 days for ten years of 365, plus two leap days.
constexpr std::int64_t TenYears = 3652 * Module::Core::EventLayout::ONE_DAY;

// The events mode's rotation, as the game holds it, its clock ten years (about 990 runs) after the start date.
Module::Core::EventLayouts& Rotation() {
    static Module::Core::EventLayouts* rotation = [] {
        BootGame();
        Module::Core::EventsGameMode* events = Module::Core::EventsGameMode::GetInstance();
        // No benchmark state is at hand here to mark as skipped, so a failed load ends the whole
        // process.
        if (events == nullptr || events->eventLayouts.empty()) {
            std::fprintf(stderr, "The events mode or its layouts did not load\n");
            std::exit(1);
        }
        UTCTime::SetTime(Module::Core::EventLayouts::EventModeStartDate() + TenYears);
        return static_cast<Module::Core::EventLayouts*>(events);
    }();
    return *rotation;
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

// The next layout with the start of each of its events, as the event-start notifications are planned.
void NextLayoutStartsTenYearsOn(benchmark::State& state) {
    // Called for its setup alone: the timed call goes through the services, and a run filtered to
    // this benchmark would otherwise have no booted game.
    Rotation();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Module::Core::RaceModeServices::Current().NextEventLayout());
    }
}
BENCHMARK(NextLayoutStartsTenYearsOn)->Unit(benchmark::kMicrosecond);

} // namespace
