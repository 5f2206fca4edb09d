/*
 * Prepares one race of an event and records its result. SetRace fixes the race, its target score,
 * its rivals and whether it is the last one; OnFinish later relies on that flag. From there the
 * game type decides: rival races count only when won, while leaderboard races are scored whatever
 * the result. Both ways settle playerRank and the winner flag, which the reward code reads. FINISH
 * then clears the event's slot mark and, for a completed event, the car's win streak.
 */
#include "cars/catalogue/Car.h"
#include "data/PlayerDB.h"
#include "data/records/EventData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/VehicleData.h"
#include "engine/core/Log.h"
#include "modes/events/Event.h"
#include "modes/events/EventsGameMode.h"
#include "modes/free/FreeGameMode.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/GameType.h"
#include "ui/services/StoreServices.h"

namespace Module::Core {

void EventsGameMode::SetRace(int raceInd, bool prepareAll) {
    (void)prepareAll;
    // Set before the event check, so the index changes even when the call fails. GetRaceBestScore
    // below reads it.
    raceIndex = raceInd;
    if (currentEvent == nullptr) {
        engine::Log::Error("An event race was set without an event");
        return;
    }
    currentRace = currentEvent->GetRace(raceInd);
    requiredCarLevel = currentEvent->GetRequiredCarLevel();
    SetChapter(currentRace ? currentRace->raceTrack : nullptr);
    if (GameType* type = CurrentGameType()) {
        type->SetTargetScore(GetRaceBestScore(raceIndex));
        if (IsRallycrossGameType() || IsEnduranceGameType()) {
            type->SetRacers(MakeRivalField());
        }
    }
    const EventData* record = currentEvent->GetEventData();
    const int races = currentEvent->GetRacesNum();
    // With five races, index 4 is the last because 4 + 1 equals 5. A record whose RaceInd already
    // equals the number of races also counts as last, whichever race is set.
    isLastRace = (record != nullptr && record->RaceInd() == races) || raceInd + 1 == races;
}

// Needs a game type and an event, both checked by SetRace. Reserving makes room only; the score
// lists gain no entries here.
std::vector<EventParticipant> EventsGameMode::MakeRivalField() const {
    // The free race's generated field; each score list has room for every race of the event.
    std::vector<EventParticipant> field = FreeGameMode::MakeParticipants(*CurrentGameType());
    for (EventParticipant& participant : field) {
        participant.scores.reserve(static_cast<std::size_t>(currentEvent->GetRacesNum()));
    }
    return field;
}

void EventsGameMode::OnFinish() {
    GameType* type = CurrentGameType();
    if (type == nullptr || currentEvent == nullptr) {
        engine::Log::Error("The event race ended without its event or race type; nothing is recorded");
        return;
    }
    // The type must finish first, because its raceResult is copied on the next line.
    type->OnFinish();
    raceResult = type->raceResult;
    // Clears the flag left by an earlier race; the two finish methods below raise it again when
    // earned.
    SetIsWinner(false);
    if (IsRallycrossGameType() || IsVSGameType() || IsEnduranceGameType()) {
        FinishRivalRace();
    } else if (IsChampionshipGameType() || IsDriftGameType()) {
        FinishLeaderboardRace();
    }
}

void EventsGameMode::FinishRivalRace() {
    // The rank is kept even for a lost race, before the early return.
    playerRank = Player().rank;
    // A race not won is not recorded: the player races it again.
    if (raceResult != RaceResult::Win) {
        return;
    }
    SaveRace();
    // Winning an earlier race is saved but does not make the player the event's winner.
    SetIsWinner(isLastRace);
}

void EventsGameMode::FinishLeaderboardRace() {
    const Cars::Car* car = Player().car;
    // The score has to be on the board before the rank is read below. Without a car the entry gets
    // an empty thumbnail.
    currentEvent->AddPlayerScoreToLeaderboard(raceIndex, GameScore(), car ? car->thumbnail : std::string());
    SaveRace();
    if (isLastRace) {
        playerRank = currentEvent->GetEventPlayerRank();
        SetIsWinner(playerRank == 1);
    }
}

void EventsGameMode::SaveRace() const {
    const Cars::Car* car = Player().car;
    // Car id 0 is stored when the player has no car.
    PlayerDB::Games().SaveEvent(currentEvent->id, raceIndex, car ? car->id : 0, GameScore(),
                                currentEvent->GetScoreType());
}

void EventsGameMode::FINISH() {
    GameMode::FINISH();
    if (currentEvent == nullptr) {
        return;
    }
    // Runs for every event that ends here, completed or not; the advert and the streak reset wait
    // for completion.
    PlayerDB::Games().RemoveNewEventSlot(currentEvent->slotType);
    if (!currentEvent->IsCompleted()) {
        return;
    }
    UiStoreServices::Current().LoadRewardedAd(AdPlacement::PremiumBox, false);
    ResetEventsWinStreak();
}

void EventsGameMode::ResetEventsWinStreak() const {
    const Cars::Car* car = Player().car;
    if (car == nullptr) {
        return;
    }
    VehicleData& data = car->Data();
    // Only the counter of the current game type is cleared, and only on the car just raced.
    // Championship and drift events change none.
    if (IsVSGameType()) {
        data.vsEventsWins = 0;
    } else if (IsRallycrossGameType()) {
        data.rxEventsWins = 0;
    } else if (IsEnduranceGameType()) {
        data.enduranceEventsWins = 0;
    }
}

} // namespace Module::Core
