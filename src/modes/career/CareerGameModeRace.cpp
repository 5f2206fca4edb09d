/*
 * Prepares each race of a career event and records how it ended. SetRace chooses the race and,
 * when asked, sets its track, laps, target score and rivals; OnFinish later relies on the
 * raceIndex, currentRace and isLastRace it left. After the goals are saved, championship and drift
 * races are judged by the player's rank on the leaderboard, other types by the race's own result.
 * Winning the last race completes the event, and the season check follows from that.
 */
#include "cars/catalogue/Car.h"
#include "data/PlayerDB.h"
#include "data/records/CareerEventData.h"
#include "data/records/PlayerGameData.h"
#include "data/settings/DefaultSettings.h"
#include "engine/core/Log.h"
#include "foundation/utils/DebugUtil.h"
#include "modes/MenuFlags.h"
#include "modes/career/CareerEvent.h"
#include "modes/career/CareerGameMode.h"
#include "modes/career/CareerSeason.h"
#include "modes/leaderboards/Leaderboard.h"
#include "race/racers/Racer.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/Drift.h"
#include "race/types/GameType.h"

#include <exception>

namespace Module::Core {

namespace {

constexpr float MillisecondsPerSecond = 1000.0f;
// A leaderboard race finished at this place or better earns the position bonus.
constexpr int PositionBonusRank = 3;

std::string CarThumbnail() {
    const Cars::Car* car = RacerPlayer::Current().car;
    return car ? car->thumbnail : std::string();
}

std::int32_t CarId() {
    const Cars::Car* car = RacerPlayer::Current().car;
    return car ? car->id : 0;
}

// Cuts off the fraction instead of rounding: 83.4567 seconds become 83456.
std::int32_t Milliseconds(float seconds) {
    return static_cast<std::int32_t>(seconds * MillisecondsPerSecond);
}

} // namespace

// The race index, level and current race are set even when prepareAll is false; track, laps,
// target and rivals only when it is true.
void CareerGameMode::SetRace(int raceInd, bool prepareAll) {
    raceIndex = raceInd;
    CareerEvent* ev = season ? season->GetEvent(eventIndex) : nullptr;
    if (ev != nullptr) {
        requiredCarLevel = ev->GetRequiredCarLevel();
    }
    currentRace = ev ? ev->GetRace(raceInd) : nullptr;
    GameType* type = CurrentGameType();
    // Past this check the event, race and race type exist, and PrepareTarget and PrepareRivals use
    // them without testing again.
    if (!prepareAll || ev == nullptr || currentRace == nullptr || type == nullptr) {
        return;
    }
    const Chapters::ChapterVariant* track = season->GetRaceTrack(eventIndex, raceInd);
    SetChapter(track);
    type->chapter = track;
    type->SetTargetLaps(currentRace->TargetLaps());
    const CareerEventData* record = season->GetEventData(eventIndex);
    // In an event of 4 races, index 3 is the last because 3 + 1 equals 4. It also counts as last
    // once the record's RaceInd has reached 4. Without a record the answer is false.
    isLastRace = record != nullptr && (ev->GetRacesNum() == record->RaceInd() || ev->GetRacesNum() == raceInd + 1);
    PrepareTargetAndRivals();
    // Drift races of the career are decided on points, whatever the type was set to before.
    if (Drift* drift = AsDriftGameType()) {
        drift->winStateBasedOn = WinStateBasedOn::Points;
    }
}

void CareerGameMode::PrepareTargetAndRivals() {
    PrepareTarget();
    try {
        PrepareRivals();
    } catch (const std::exception& first) {
        OstrelLib::Utils::DebugUtil::Log(first.what());
        FixLeaderboard();
        // The rebuilt board can hold other scores, so the target is read again before the rivals
        // get their second try. A second failure is only logged, and the set-up goes on.
        PrepareTarget();
        try {
            PrepareRivals();
        } catch (const std::exception& second) {
            OstrelLib::Utils::DebugUtil::Log(second.what());
        }
    }
}

// A best score of -1 or an exception rebuilds the board and sets no target in this call.
void CareerGameMode::PrepareTarget() {
    try {
        const int best = GetRaceBestScore(raceIndex);
        if (best == -1) {
            FixLeaderboard();
        } else {
            CurrentGameType()->SetTargetScore(best);
        }
    } catch (const std::exception& error) {
        OstrelLib::Utils::DebugUtil::Log(error.what());
        FixLeaderboard();
    }
}

// A group of 0 or less means a race without rivals from the board. Exceptions are left to
// PrepareTargetAndRivals, which answers them with a rebuild.
void CareerGameMode::PrepareRivals() {
    if (currentRace->map.group <= 0) {
        return;
    }
    const std::vector<EventParticipant> field = season->GetRacers(eventIndex, raceIndex, currentRace->map.group);
    if (!field.empty()) {
        CurrentGameType()->SetRacers(field);
    }
}

void CareerGameMode::FixLeaderboard() {
    careerEvent = season ? season->GetEvent(eventIndex) : nullptr;
    if (careerEvent == nullptr) {
        return;
    }
    season->ClearLeaderboardData(eventIndex);
    // Called for its effect: with the old data cleared, the look-up makes the new board that the
    // eliminations below work on.
    season->GetLeaderboard(*careerEvent);
    // Only the races before the current one are replayed: with raceIndex 2 these are races 0 and
    // 1.
    for (int race = 0; race < raceIndex && race < careerEvent->GetRacesNum(); ++race) {
        const RankingMap& map = careerEvent->races[race].map;
        Eliminate(race, map);
    }
}

void CareerGameMode::OnFinish() {
    // The race type finishes first, because its score and raceResult are read further down.
    if (GameType* type = CurrentGameType()) {
        type->OnFinish();
    }
    // The finish steps below use careerEvent and the race type without testing them, so they must
    // not run past a failed check.
    if (CachedEvent() == nullptr || CurrentGameType() == nullptr) {
        engine::Log::Error("The career race ended without its event; nothing is recorded");
        return;
    }
    // Goals are saved before the race is judged, since GoalsMet reads the saved state to decide
    // whether the event is won.
    SaveRaceGoals();
    if (IsChampionshipGameType() || IsDriftGameType()) {
        FinishLeaderboardRace();
    } else {
        FinishRivalRace();
    }
    AfterCompletion();
}

void CareerGameMode::SaveRaceGoals() {
    const RacerPlayer& player = RacerPlayer::Current();
    for (const EventGoal& goal : careerEvent->goals) {
        switch (goal.type) {
        case EventGoalType::Drift:
            season->SaveEventGoal(eventIndex, goal.type, player.totalDriftPoints);
            break;
        case EventGoalType::Turbo:
            season->SaveEventGoal(eventIndex, goal.type, player.totalTurboDistance);
            break;
        case EventGoalType::HiSpeed:
            season->SaveEventGoal(eventIndex, goal.type, player.totalHiSpeedTime);
            break;
        // The position goal is saved by the finish steps instead, once playerRank is known.
        case EventGoalType::Position:
            break;
        }
    }
}

void CareerGameMode::FinishLeaderboardRace() {
    const int score = CurrentGameType()->score;
    // The score has to be on the board before either rank look-up below, as both ranks are read
    // from it.
    season->AddPlayerScoreToLeaderboard(eventIndex, raceIndex, score, CarThumbnail());
    const int rankGoal = currentRace ? currentRace->map.rank : 0;
    bool won = false;
    if (isLastRace) {
        playerRank = season->GetEventPlayerRank(eventIndex);
        season->SaveEventGoal(eventIndex, EventGoalType::Position, playerRank);
        // An event without goals cannot be won here; the empty list is tested because GoalsMet
        // alone would answer true.
        won = !careerEvent->goals.empty() && GoalsMet();
        SetIsWinner(won);
    } else {
        SetIsWinner(false);
        playerRank = season->GetPlayerRankOnRaceFromBoard(eventIndex, raceIndex);
        // With a rank goal of 3, rank 2 wins the race and rank 4 loses it. A goal of 0 asks for no
        // rank, so won is true while raceResult becomes Draw.
        won = rankGoal == 0 || playerRank <= rankGoal;
    }
    raceResult = rankGoal == 0 ? RaceResult::Draw : (won ? RaceResult::Win : RaceResult::Lost);
    if (playerRank <= PositionBonusRank) {
        positionBonusXP = DefaultSettings::Instance().posXP;
    }
    // The final argument is true whatever the result, so unlike a rival race a lost leaderboard
    // race is still recorded and the event moves on.
    PlayerDB::Games().SaveCareerGame(*season, eventIndex, raceIndex, CarId(), playerRank, score,
                                     careerEvent->GetScoreType(), won, true);
    if (isLastRace && IsWinner()) {
        CompleteEvent();
    }
}

void CareerGameMode::FinishRivalRace() {
    GameType& type = *CurrentGameType();
    const RacerPlayer& player = RacerPlayer::Current();
    playerRank = player.rank;
    raceResult = type.raceResult;
    bool won = false;
    // A lost race needs no goal check. A won last race must also meet every goal to win the event,
    // and a won earlier race counts as won without making the player the event's winner.
    if (raceResult != RaceResult::Win) {
        SetIsWinner(false);
    } else if (isLastRace) {
        // The rank is saved before GoalsMet is asked, so a position goal is judged with this
        // race's place.
        season->SaveEventGoal(eventIndex, EventGoalType::Position, playerRank);
        won = GoalsMet();
        SetIsWinner(won);
        // A last race won on the track but with an open goal is turned into a loss, and the race
        // type gets the same result so that both agree.
        raceResult = won ? RaceResult::Win : RaceResult::Lost;
        type.raceResult = raceResult;
    } else {
        SetIsWinner(false);
        won = true;
    }
    // A race that is not won counts a loss and no race record: the same race is played again.
    PlayerDB::Games().SaveCareerGame(*season, eventIndex, raceIndex, CarId(), playerRank,
                                     Milliseconds(player.totalTime), careerEvent->GetScoreType(), won, won);
    // A race that is not won ends here, without bonus, board entry or elimination, so the board is
    // unchanged when it is played again.
    if (!won) {
        return;
    }
    positionBonusXP = DefaultSettings::Instance().posXP;
    if (CareerEventData* record = season->GetEventData(eventIndex)) {
        record->SetRank(raceIndex, playerRank);
        if (isLastRace) {
            CompleteEvent();
        }
    }
    // Races with a rival group store finishing ranks in the board rows; the others store the
    // player's time in milliseconds.
    if (currentRace && currentRace->map.group > 0) {
        RecordRivalRanks();
    } else {
        season->AddPlayerScoreToLeaderboard(eventIndex, raceIndex, Milliseconds(player.CurrentTime()), CarThumbnail());
    }
}

void CareerGameMode::RecordRivalRanks() {
    ::Leaderboard* board = season->GetLeaderboard(eventIndex);
    std::vector<Racer*>* racers = GetRacers();
    if (board == nullptr || racers == nullptr) {
        return;
    }
    for (const Racer* racer : *racers) {
        if (racer == nullptr) {
            continue;
        }
        // The player starts from the board's player row and rivals from none. A participant id
        // that matches replaces either; a racer without a row is skipped.
        EventParticipant* row = racer->IsPlayer() ? Leaderboard(*board).GetPlayer() : nullptr;
        for (EventParticipant& candidate : board->participants) {
            if (racer->participantData && racer->participantData->id == candidate.id) {
                row = &candidate;
            }
        }
        if (row == nullptr) {
            continue;
        }
        // The index is checked because a row may have fewer score slots than the event has races.
        if (raceIndex >= 0 && raceIndex < static_cast<int>(row->scores.size())) {
            row->scores[raceIndex] = racer->rank;
        }
        // Each rival found on the board rises one level per recorded race; the player's row keeps
        // its level.
        if (!racer->IsPlayer()) {
            row->level += 1;
        }
    }
    // Comes after all ranks are written, because the board drops the race's last places. It may
    // also change the participants, so no row pointer is used after it. The caller has already
    // checked currentRace.
    Eliminate(raceIndex, currentRace->map);
}

// The season removes the racers from the board; the mode's list grows race by race until Clear or
// Reset empties it.
void CareerGameMode::Eliminate(int race, const RankingMap& map) {
    const std::vector<EventParticipant> gone = season->EliminateRacers(eventIndex, race, map.group, map.eliminate);
    eliminatedParticipants.insert(eliminatedParticipants.end(), gone.begin(), gone.end());
}

void CareerGameMode::CompleteEvent() {
    if (CareerEventData* record = season->GetEventData(eventIndex)) {
        record->completed = true;
    }
    // Runs after the completed flag is set, so the season check already counts this event.
    PlayerDB::Games().CheckCareerSeasonComplete(*season);
}

// Plays the event animation only while the season is still open; a completed season sets its own
// flag instead.
void CareerGameMode::AfterCompletion() {
    if (!season->IsCompleted()) {
        if (IsEventComplete()) {
            MenuFlags::careerAnimateEventCompleted = true;
        }
        return;
    }
    MenuFlags::careerAnimateSeasonCompleted = true;
    // The season after this one decides which versus groups open. After the last season there is
    // none, and GROUP_B is unlocked instead.
    const CareerSeason* next = GetSeason(season->GetIndex() + 1);
    if (next != nullptr) {
        PlayerDB::Games().UnlockGroupVsRaces(next->carGroups);
    } else {
        PlayerDB::Games().UnlockGroupVsRaces(Cars::CarGroup::GROUP_B);
    }
}

} // namespace Module::Core
