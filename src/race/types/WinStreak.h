#pragma once

#include "race/types/RaceResult.h"

#include <cstdint>

struct VehicleData;

namespace Module::Core {

// A car's win streak per race type and mode: positive counts consecutive wins, negative consecutive losses.
struct WinStreak {
    // The streak after a race: a loss ends a winning streak at lossAfterWins, a win or draw ends a losing one at 0.
    static std::int16_t Next(std::int16_t streak, RaceResult result, std::int16_t lossAfterWins);
    // The versus events' streak: a loss ends a winning streak at 0 and extends a losing one; a win or draw ends a
    // losing streak at 0 and extends a winning one.
    static std::int16_t NextEvents(std::int16_t streak, RaceResult result);
    // -1 for a player with fewer than 15 races, else 0.
    static std::int16_t LossAfterWinsByRacesPlayed();
    // The saved record of the player racer's car, where the streaks live; null without a car or a valid record.
    static VehicleData* PlayerCarRecord();

    enum class Mode { Other, Career, Events, Versus };
    static Mode CurrentMode();
    // The value kept for the current mode; zero in the other modes.
    template <typename T> static T PerMode(T career, T events, T versus = T{}) {
        switch (CurrentMode()) {
        case Mode::Career:
            return career;
        case Mode::Events:
            return events;
        case Mode::Versus:
            return versus;
        case Mode::Other:
            break;
        }
        return T{};
    }

    static constexpr int ExperiencedRaces = 15;
};

} // namespace Module::Core
