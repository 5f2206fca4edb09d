/*
 * Times the championship leaderboard's rules: creating a board, listing a race, totalling, ranking
 * and eliminating. Season() boots the game and loads the season on first use, and Board() builds
 * one board from it, so either may be called first. The benchmarks that only query share that
 * board, while the elimination one works on copies.
 */
#include "TemporaryDataFolder.h"
#include "data/records/Leaderboard.h"
#include "engine/resources/Resources.h"
#include "game/BootGame.h"
#include "modes/career/CareerSeason.h"
#include "modes/leaderboards/Leaderboard.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

TemporaryDataFolder temporaryDataFolder;

using Rules = Module::Core::Leaderboard;

// The first season's championship: ten rows of three races.
Module::Core::CareerSeason& Season() {
    static Module::Core::CareerSeason* season = [] {
        BootGame();
        auto* loaded = engine::Resources::Load<Module::Core::CareerSeason>("CareerSeason_1");
        // A season without events counts as a failed load too, since no board could be built from
        // its first event.
        if (loaded == nullptr || loaded->GetEventsNum() == 0) {
            std::fprintf(stderr, "The career's first season did not load\n");
            std::exit(1);
        }
        return loaded;
    }();
    return *season;
}

::Leaderboard& Board() {
    static ::Leaderboard board = [] {
        ::Leaderboard made = Rules::Create(Season(), 0, 10);
        // The player has scores for races 0 and 1 only, so race 2 is still without one when the
        // benchmarks query the board.
        Rules(made).AddPlayerScore(0, 61000, "thumb");
        Rules(made).AddPlayerScore(1, 62000, "thumb");
        return made;
    }();
    return board;
}

void LeaderboardCreate(benchmark::State& state) {
    Module::Core::CareerSeason& season = Season();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Rules::Create(season, 0, 10));
    }
}
BENCHMARK(LeaderboardCreate)->Unit(benchmark::kMicrosecond);

void SortedRaceListing(benchmark::State& state) {
    // Wrapped once before the loop, so the first call's boot and board building are not timed.
    Rules rules(Board());
    for (auto _ : state) {
        benchmark::DoNotOptimize(rules.GetLeaderboardForRace(1));
    }
}
BENCHMARK(SortedRaceListing)->Unit(benchmark::kMicrosecond);

void UnsortedRaceListing(benchmark::State& state) {
    Rules rules(Board());
    for (auto _ : state) {
        // The same race as in SortedRaceListing, so the gap between the two figures is the cost of
        // sorting.
        benchmark::DoNotOptimize(rules.GetLeaderboardForRace(1, false));
    }
}
BENCHMARK(UnsortedRaceListing)->Unit(benchmark::kMicrosecond);

void EventTotals(benchmark::State& state) {
    Rules rules(Board());
    for (auto _ : state) {
        benchmark::DoNotOptimize(rules.SortLeaderboard(3));
    }
}
BENCHMARK(EventTotals)->Unit(benchmark::kMicrosecond);

void RanksAndTarget(benchmark::State& state) {
    Rules rules(Board());
    for (auto _ : state) {
        benchmark::DoNotOptimize(rules.GetPlayerRank(1));
        benchmark::DoNotOptimize(rules.GetRankForRace(3));
        benchmark::DoNotOptimize(rules.GetBestScoreForRace(2));
    }
}
BENCHMARK(RanksAndTarget)->Unit(benchmark::kMicrosecond);

void RaceFieldAndElimination(benchmark::State& state) {
    // Every iteration takes a fresh copy, so an elimination cannot carry over into the next
    // iteration or the shared board. The copying is part of the measured time.
    for (auto _ : state) {
        ::Leaderboard board = Board();
        Rules rules(board);
        benchmark::DoNotOptimize(rules.Eliminate(0, 6, 1));
        benchmark::DoNotOptimize(rules.GetParticipants(1, 6));
    }
}
BENCHMARK(RaceFieldAndElimination)->Unit(benchmark::kMicrosecond);

} // namespace
