/*
 * Works out how a car's win streak moves on after a race and finds the saved record it belongs to.
 * Next and NextEvents depend only on their arguments, while the other methods read the player's
 * metrics, the current mode and the player racer. Any result other than Lost counts as a win here.
 */
#include "race/types/WinStreak.h"

#include "cars/catalogue/Car.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMetricData.h"
#include "race/flow/RaceModeSeam.h"
#include "race/racers/RacerPlayer.h"

namespace Module::Core {

// With lossAfterWins -1, a loss takes 3 to -1 and -2 to -3; a win takes -4 to 0, and only the next
// win makes it 1.
std::int16_t WinStreak::Next(std::int16_t streak, RaceResult result, std::int16_t lossAfterWins) {
    if (result == RaceResult::Lost) {
        return streak > 0 ? lossAfterWins : static_cast<std::int16_t>(streak - 1);
    }
    return streak < 0 ? std::int16_t{0} : static_cast<std::int16_t>(streak + 1);
}

// Gives the same values as Next with a lossAfterWins of 0.
std::int16_t WinStreak::NextEvents(std::int16_t streak, RaceResult result) {
    if (result == RaceResult::Lost) {
        return streak <= 0 ? static_cast<std::int16_t>(streak - 1) : std::int16_t{0};
    }
    return streak >= 0 ? static_cast<std::int16_t>(streak + 1) : std::int16_t{0};
}

std::int16_t WinStreak::LossAfterWinsByRacesPlayed() {
    return PlayerDB::Metric().totalPlayedNum < ExperiencedRaces ? std::int16_t{-1} : std::int16_t{0};
}

// The modes are tested in this order, so the first that holds decides.
WinStreak::Mode WinStreak::CurrentMode() {
    if (RaceModeSeam::IsCareerMode()) {
        return Mode::Career;
    }
    if (RaceModeSeam::IsEventsMode()) {
        return Mode::Events;
    }
    return RaceModeSeam::IsVSMode() ? Mode::Versus : Mode::Other;
}

VehicleData* WinStreak::PlayerCarRecord() {
    const RacerPlayer* player = RacerPlayer::Existing();
    const Cars::Car* car = player ? player->car : nullptr;
    if (!car) {
        return nullptr;
    }
    VehicleData& record = car->Data();
    return record.IsValid() ? &record : nullptr;
}

} // namespace Module::Core
