#pragma once

#include "data/records/BonusGameData.h"
#include "data/records/CarGroup.h"
#include "data/records/CareerEventData.h"
#include "data/records/Currency.h"
#include "data/records/EventData.h"
#include "data/records/EventSlotType.h"
#include "data/records/ICareerSeason.h"
#include "data/records/IEvent.h"
#include "data/records/IEventLayout.h"
#include "data/records/IVSGame.h"
#include "data/records/JackpotReward.h"
#include "data/records/OrderedMap.h"
#include "data/records/PendingTryCar.h"
#include "data/records/ScoreType.h"
#include "data/records/VSGameData.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

// Progress in the bonus games, the career seasons, the timed events and the versus series, and the try-car orders
// waiting for payment.
class PlayerGameData {
public:
    // Bonus car id -> progress.
    OrderedMap<std::int32_t, BonusGameData> bonusGames;
    std::vector<std::int32_t> completedBonusGames;
    bool pathToGloryPlayed = false;
    // Also the index of the current season.
    std::int32_t completedSeasons = 0;
    std::deque<JackpotReward> seasonJackpotRewards;
    // Per season index, per event index.
    std::vector<std::vector<CareerEventData>> careerGames;
    std::int32_t currentEventLayoutId = 0;
    // Event id -> record.
    OrderedMap<std::int32_t, EventData> eventData;
    // Event slot -> event id.
    OrderedMap<EventSlotType, std::int32_t> highlightNewEvents;
    // Event id -> car ids unlocked for that event.
    OrderedMap<std::int32_t, std::vector<std::int32_t>> unlockedCarsForEvent;
    // Purchase token -> order.
    OrderedMap<std::string, PendingTryCar> pendingTryCarOrders;
    std::int32_t lastVsChapterIndex = -1;
    // Car groups whose versus races are unlocked.
    std::set<std::uint8_t> unlVsGrps;
    // Versus records of older versions; only the save-data migration reads them.
    OrderedMap<std::int32_t, VSGameData> vsGames;
    // Car id -> versus races played.
    OrderedMap<std::int32_t, std::int32_t> vsRaces;
    std::vector<std::int32_t> completedVSGames;

    // Bonus games.
    BonusGameData* GetBonusGameData(std::int32_t carId) { return bonusGames.Find(carId); }
    bool IsBonusGameCompleted(std::int32_t carId) const;
    void CompleteBonusGame(std::int32_t carId);
    // The races shown as new over all bonus games.
    int GetHighlightedBonusGameCount() const;
    // A bonus race result: the race's best stars are kept; the game completes once it has `raceCount` results.
    void SaveBonusGame(std::int32_t bonusCarId, int raceIndex, std::uint8_t stars, int raceCount);
    // True once no bonus spins and no career seasons are left to win bonus races from.
    bool CanPlayBonusGameFree() const;
    // Queues prizes won in a career season, in order.
    void SetLuckyTimeRewards(const std::vector<JackpotReward>& rewards);

    // Career. Event records are filed by season index and event index.
    bool IsAnyCareerRacePlayed() const { return pathToGloryPlayed; }
    int GetCurrentSeasonInd() const { return completedSeasons; }
    bool IsCareerSeasonComplete(int ind) const { return ind < completedSeasons; }
    // The saved events of a season; null for a season without any.
    const std::vector<CareerEventData>* GetCareerSeasonData(int seasonInd) const;
    // Null when either index has no record.
    CareerEventData* GetCareerEventData(int seasonInd, int eventInd);
    // Makes the record of an event before its first race, after the season's records made so far.
    void AddCareerEventData(const ICareerSeason& season, int eventInd);
    // A career race result: counts the win or loss and the car, and keeps the race's result when `save`. An event
    // without a record in a season that has records is ignored.
    void SaveCareerGame(const ICareerSeason& season, int eventInd, int raceInd, std::int32_t carId, std::int32_t rank,
                        std::int32_t score, ScoreType scoreType, bool win, bool save);
    // Counts the season complete when all its events are.
    void CheckCareerSeasonComplete(const ICareerSeason& season);
    void ClaimCareerRewards(int seasonInd, int eventInd, const Currency& currency);

    // Timed events.
    // The event's record, made empty when missing.
    EventData& AddEventData(const IEvent& event);
    EventData* GetEventData(std::int32_t eventId) { return eventData.Find(eventId); }
    const EventData* GetEventData(std::int32_t eventId) const { return eventData.Find(eventId); }
    bool IsPlayedEvent(std::int32_t eventId) const;
    // -1 without a record.
    std::int32_t GetSelectedCarForEvent(std::int32_t eventId) const;
    // The races with a score; -1 without a record.
    int GetLatestRaceIndexOfEvent(std::int32_t eventId) const;
    std::int32_t GetEventRaceScore(std::int32_t eventId, int raceIndex) const;
    // An event race result; a zero score counts only in drift events.
    void SaveEvent(std::int32_t eventId, int raceIndex, std::int32_t carId, std::int32_t score, ScoreType scoreType);
    // Adds a claimed cash or gold prize to what the event paid.
    void ClaimEventReward(std::int32_t eventId, const Currency& currency);
    // The player won every race of the event (a rank event).
    bool IsEventWinner(std::int32_t eventId) const;
    // Scores, board and car go; ranks and prizes stay.
    void LeaveEvent(std::int32_t eventId);
    // Forgets the event records and highlights of the last layout, and the car offers made for it.
    void ResetEvents();
    // Makes the layout the current one and highlights its slots with an active event.
    void SetEventLayout(const IEventLayout& layout);
    void RemoveNewEventSlot(EventSlotType type) { highlightNewEvents.erase(type); }
    bool HighlightEvent(EventSlotType type) const { return highlightNewEvents.contains(type); }
    // A new layout, or one with slots still highlighted.
    bool HighlightEventLayout(const IEventLayout& layout) const;
    void UnlockCarForEvent(std::int32_t eventId, std::int32_t carId);
    bool IsCarUnlockedForEvent(std::int32_t eventId, std::int32_t carId) const;

    // Versus.
    void UnlockGroupVsRaces(const std::vector<Module::Cars::CarGroup>& groups);
    void UnlockGroupVsRaces(Module::Cars::CarGroup group) { unlVsGrps.insert(static_cast<std::uint8_t>(group)); }
    bool IsCarGroupUnlocked(Module::Cars::CarGroup group) const {
        return unlVsGrps.contains(static_cast<std::uint8_t>(group));
    }
    // The versus races played with an owned car; 0 for a car the player does not own.
    int GetVSRaceInd(std::int32_t carId) const;
    // Counts a versus race of the series; its last race completes it.
    void SaveVSGame(const IVSGame& game);
    void CompleteVSGame(std::int32_t carId);
    bool IsVSGameComplete(std::int32_t carId) const;
    // Drops the race count of a completed series.
    void ClearCompletedVSData(std::int32_t carId);

    // Try-car orders, stored under their purchase token while the payment is pending.
    void AddPendingTryCarOrder(const std::string& orderId, std::int32_t layoutId, std::int32_t eventId,
                               std::int32_t carId);
    bool IsPendingTryCarOrder(std::int32_t carId) const;
    bool IsPendingTryCarOrder(const std::string& orderId) const;
    // Gives the token of the first order for the car, else the empty string.
    bool IsPendingTryCarOrder(std::int32_t carId, std::string& orderId) const;
    void RemovePendingTryCarOrder(const std::string& orderId);
    // Settles an order: a paid one unlocks its car for its event while the event still runs (and waits while no
    // event layout is active); an order whose event is over is reported as expired. The order is then dropped.
    void CompletePendingTryCarOrder(const std::string& orderId, bool success);

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("bonusGames", self.bonusGames);
        visit("completedBonusGames", self.completedBonusGames);
        visit("pathToGloryPlayed", self.pathToGloryPlayed);
        visit("completedSeasons", self.completedSeasons);
        visit("seasonJackpotRewards", self.seasonJackpotRewards);
        visit("careerGames", self.careerGames);
        visit("currentEventLayoutId", self.currentEventLayoutId);
        visit("eventData", self.eventData);
        visit("highlightNewEvents", self.highlightNewEvents);
        visit("unlockedCarsForEvent", self.unlockedCarsForEvent);
        visit("pendingTryCarOrders", self.pendingTryCarOrders);
        visit("lastVsChapterIndex", self.lastVsChapterIndex);
        visit("unlVsGrps", self.unlVsGrps);
        visit("vsGames", self.vsGames);
        visit("vsRaces", self.vsRaces);
        visit("completedVSGames", self.completedVSGames);
    }
    friend void to_json(engine::Json& json, const PlayerGameData& record);
    friend void from_json(const engine::Json& json, PlayerGameData& record);

private:
    bool HasSeasonRecords(int seasonInd) const;
    // The season's records, with empty lists made for the seasons before it; null for a negative index.
    std::vector<CareerEventData>* SeasonRecords(int seasonInd);
};
