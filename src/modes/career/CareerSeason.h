#pragma once

#include "data/records/CarGroup.h"
#include "data/records/Currency.h"
#include "data/records/ICareerSeason.h"
#include "data/records/JackpotReward.h"
#include "data/records/Leaderboard.h"
#include "engine/resources/Asset.h"
#include "modes/career/CareerEvent.h"

#include <optional>
#include <string>
#include <vector>

struct CareerEventData;

namespace Module::Core {

// A season of the career: its events in order, the car groups they are for, the bonus-spin prizes of completing it
// and its page in the career menu. It joins the events to the player's saved records of the season, the record of
// event i being the i-th of the season's list; every query of a missing record answers its "none" value.
// Data: {"uiLayoutTemplate" (template name), "carGroups": [group, ...], "jackpotRewards": [prize, ...],
// "events": [event, ...]}.
class CareerSeason : public engine::Asset, public ICareerSeason {
public:
    std::string uiLayoutTemplate;
    std::vector<Cars::CarGroup> carGroups;
    std::vector<JackpotReward> jackpotRewards;
    std::vector<CareerEvent> events;

    bool Deserialize(const engine::Json& data) override;

    bool Active() const { return true; }
    // The season's place in the career, looked up once found; -1 while it is not in the career.
    int GetIndex() const override;
    // The player's records of the season; null without any.
    const std::vector<CareerEventData>* Data() const;
    bool IsCompleted() const;
    // The season the player plays now.
    bool IsCurrent() const;
    int GetEventsNum() const override { return static_cast<int>(events.size()); }
    int GetRacesNum() const;
    // The event with its season index written; null out of range.
    CareerEvent* GetEvent(int index);
    const ICareerEvent* GetEvent(int eventInd) const override;
    CareerEvent* GetFinalEvent();
    CareerEvent* GetCurrentEvent();
    // The first event not completed; the number of records when all are.
    int GetCurrentEventIndex() const;
    CareerEventData* GetEventData(int eventIndex) const;
    bool IsEventCompleted(int eventIndex) const;
    // The races played of the event.
    int GetNextRaceIndex(int eventIndex) const;
    int GetNextRaceIndex(const CareerEvent& ev) const;
    int GetCompletedRacesNum() const;
    // The saved track of the race when its id resolves, else the race's own; null for neither.
    const Chapters::ChapterVariant* GetRaceTrack(const CareerEvent* ev, int raceIndex) const;
    const Chapters::ChapterVariant* GetRaceTrack(int eventInd, int raceIndex);
    // The event's pay, prepared once and kept in its record; a premium player's adjustment is applied to a copy.
    std::vector<Currency> GetRewards(int eventIndex);
    // Makes the event's record, or starts a completed event's again.
    void PrepareEvent(int eventInd);
    void ResetEventData(int eventInd);
    void ClearEventData(int eventInd);
    std::int32_t GetEventCarId(int eventInd) const override;
    int GetEventRetryNum(int eventInd) const;
    // Keeps the latest Position and adds to the other goals' totals; a value of 0 changes nothing.
    void SaveEventGoal(int eventInd, EventGoalType type, std::int32_t value);
    // Whether the goal is met; `score` receives the saved total of a goal other than Position.
    bool GetGoalState(int eventInd, const EventGoal& goal, std::int32_t& score) const;
    // The record's board, made or made again when it no longer fits the event; null without a record.
    ::Leaderboard* GetLeaderboard(int eventInd);
    ::Leaderboard* GetLeaderboard(const CareerEvent& ev);
    void ClearLeaderboardData(int eventInd);
    // Records the player's score of a race on the board; without a board it logs and records nothing.
    void AddPlayerScoreToLeaderboard(int eventInd, int raceInd, std::int32_t score, const std::string& carThumbnail);
    int GetEventPlayerRank(int eventInd);
    int GetPlayerRankOnRaceFromBoard(int eventInd, int raceInd) const;
    // The board's field of the race; none for a count of 0 or without a board.
    std::vector<EventParticipant> GetRacers(int eventInd, int raceInd, int count) const;
    // Eliminates after the race and answers who went.
    std::vector<EventParticipant> EliminateRacers(int eventInd, int raceInd, int group, int eliminateCount);
    // The best score of the race on the board, else the track's target; -1 without a record.
    int GetRaceBestScore(int eventInd, int raceInd);
    bool CanShowLeaderboard(int eventInd) const;
    std::int32_t GetPlayerTotalScoreOnEvent(int eventInd) const;
    // The car groups of the events still to come; none for a season without events.
    void GetNextEventsCarGroups(std::optional<std::vector<Cars::CarGroup>>& groups) const;
    Cars::CarGroup GetRandomCarGroup() const;

private:
    int EventPosition(const CareerEvent& ev) const;
    ::Leaderboard* SavedBoard(int eventInd) const;

    mutable int _index = -1;
};

} // namespace Module::Core
