/*
 * Joins a season's events to the player's saved records by position: the season's index in the
 * career picks the record list, and the event's index picks the record in it. Event queries go
 * through GetEventData and fall back to a fixed value when it gives null, so a record must exist
 * before a goal or a score can be kept; PrepareEvent adds it. GetLeaderboard and GetRaceBestScore
 * may make the record's board, while the rank and racer queries only read a board that SavedBoard
 * finds there.
 */
#include "modes/career/CareerSeason.h"

#include "data/PlayerDB.h"
#include "data/records/CareerEventData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "modes/career/CareerSeasons.h"
#include "modes/leaderboards/Leaderboard.h"
#include "race/flow/ChapterDB.h"
#include "race/flow/ChapterVariant.h"

#include <algorithm>

namespace Module::Core {

bool CareerSeason::Deserialize(const engine::Json& data) {
    // The defaults are empty values, not the current members, so a key that is absent leaves
    // nothing over from an earlier read.
    uiLayoutTemplate = engine::JsonValue(data, "uiLayoutTemplate", std::string());
    carGroups = engine::JsonValue(data, "carGroups", std::vector<Cars::CarGroup>{});
    jackpotRewards = engine::JsonValue(data, "jackpotRewards", std::vector<JackpotReward>{});
    events = engine::JsonValue(data, "events", std::vector<CareerEvent>{});
    // Forgets the cached place, so the next GetIndex searches the career again.
    _index = -1;
    return true;
}

int CareerSeason::GetIndex() const {
    // -1 stands both for "not looked up yet" and "not found", so a failed search is repeated on
    // the next call. A season asked before it is in the career can therefore still find its place
    // later.
    if (_index == -1) {
        const CareerSeasons* career = CareerSeasons::Instance();
        _index = career ? career->GetSeasonIndex(this) : -1;
    }
    return _index;
}

const std::vector<CareerEventData>* CareerSeason::Data() const {
    const int index = GetIndex();
    return index == -1 ? nullptr : PlayerDB::Games().GetCareerSeasonData(index);
}

bool CareerSeason::IsCompleted() const {
    return PlayerDB::Games().IsCareerSeasonComplete(GetIndex());
}

bool CareerSeason::IsCurrent() const {
    // The count of completed seasons is also the index of the one in play: with 2 completed, the
    // season at index 2 is current.
    return GetIndex() == PlayerDB::Games().completedSeasons;
}

int CareerSeason::GetRacesNum() const {
    int races = 0;
    for (const CareerEvent& ev : events) {
        races += ev.GetRacesNum();
    }
    return races;
}

CareerEvent* CareerSeason::GetEvent(int index) {
    if (index < 0 || index >= GetEventsNum()) {
        return nullptr;
    }
    CareerEvent& ev = events[static_cast<std::size_t>(index)];
    // The index is written each time an event is handed out; an event taken straight from the
    // vector may not have it yet.
    ev.layoutIndex = GetIndex();
    return &ev;
}

const ICareerEvent* CareerSeason::GetEvent(int eventInd) const {
    // Goes through the other overload for its range check, so even this const call writes the
    // event's layoutIndex.
    return const_cast<CareerSeason*>(this)->GetEvent(eventInd);
}

CareerEvent* CareerSeason::GetFinalEvent() {
    // A season without events asks for index -1 and gets null.
    return GetEvent(GetEventsNum() - 1);
}

CareerEvent* CareerSeason::GetCurrentEvent() {
    // Null once the records cover the whole season and all are completed, because the index then
    // equals the number of events.
    return GetEvent(GetCurrentEventIndex());
}

int CareerSeason::GetCurrentEventIndex() const {
    const std::vector<CareerEventData>* records = Data();
    if (records == nullptr) {
        return 0;
    }
    // When no record is open, end() gives the record count, which is the place of the next event
    // without a record: 2 completed records give index 2. Callers must expect an index one past
    // the last event.
    const auto open =
        std::find_if(records->begin(), records->end(), [](const auto& record) { return !record.completed; });
    return static_cast<int>(open - records->begin());
}

CareerEventData* CareerSeason::GetEventData(int eventIndex) const {
    const int index = GetIndex();
    return index == -1 ? nullptr : PlayerDB::Games().GetCareerEventData(index, eventIndex);
}

bool CareerSeason::IsEventCompleted(int eventIndex) const {
    // A completed season answers for its events first, so they count as completed even without a
    // record.
    if (IsCompleted()) {
        return true;
    }
    const CareerEventData* record = GetEventData(eventIndex);
    return record != nullptr && record->completed;
}

int CareerSeason::GetNextRaceIndex(int eventIndex) const {
    const CareerEventData* record = GetEventData(eventIndex);
    return record ? record->RaceInd() : 0;
}

int CareerSeason::EventPosition(const CareerEvent& ev) const {
    for (std::size_t position = 0; position < events.size(); ++position) {
        // Compares addresses, not contents: the event must be an element of this season's vector,
        // and a copy of one answers -1.
        if (&events[position] == &ev) {
            return static_cast<int>(position);
        }
    }
    return -1;
}

int CareerSeason::GetNextRaceIndex(const CareerEvent& ev) const {
    const int position = EventPosition(ev);
    // An event of another season answers 0, the same as an event not started.
    return position == -1 ? 0 : GetNextRaceIndex(position);
}

int CareerSeason::GetCompletedRacesNum() const {
    const std::vector<CareerEventData>* records = Data();
    int races = 0;
    if (records != nullptr) {
        for (const CareerEventData& record : *records) {
            // Adds RaceInd for completed events too, unlike CareerSeasons::GetCompletedRacesNum,
            // which counts a completed event at its full number of races.
            races += record.RaceInd();
        }
    }
    return races;
}

const Chapters::ChapterVariant* CareerSeason::GetRaceTrack(const CareerEvent* ev, int raceIndex) const {
    if (ev == nullptr) {
        return nullptr;
    }
    const CareerEventData* record = GetEventData(EventPosition(*ev));
    // The record's own list of tracks may be shorter than the event's races, so its size is
    // checked separately from the race count below.
    if (record && raceIndex >= 0 && raceIndex < static_cast<int>(record->tracks.size())) {
        if (const auto* saved = Chapters::ChapterDB::GetChapterVariantById(record->tracks[raceIndex])) {
            return saved;
        }
    }
    return raceIndex >= 0 && raceIndex < ev->GetRacesNum() ? ev->races[raceIndex].raceTrack : nullptr;
}

const Chapters::ChapterVariant* CareerSeason::GetRaceTrack(int eventInd, int raceIndex) {
    return GetRaceTrack(GetEvent(eventInd), raceIndex);
}

std::vector<Currency> CareerSeason::GetRewards(int eventIndex) {
    const CareerEvent* ev = GetEvent(eventIndex);
    if (ev == nullptr) {
        return {};
    }
    // The check matters because PrepareEvent resets the record of a completed event, which merely
    // asking for the rewards must not do.
    if (GetEventData(eventIndex) == nullptr) {
        PrepareEvent(eventIndex);
    }
    // Fetched again because the record may just have been added. If there is still none, the
    // rewards are prepared for this call only and not kept.
    CareerEventData* record = GetEventData(eventIndex);
    if (record == nullptr) {
        return ev->PrepareRewards();
    }
    // An empty list counts as not prepared, so an event that pays nothing is prepared again on
    // each call.
    if (record->readyRewards.empty()) {
        record->readyRewards = ev->PrepareRewards();
    }
    const PlayerInventoryData& inventory = PlayerDB::Inventory();
    if (inventory.GetPremiumPlanData() == nullptr) {
        return record->readyRewards;
    }
    // The adjusted amounts stay out of the record; stored there, they would be adjusted again on
    // the next call.
    std::vector<Currency> premium;
    for (const Currency& reward : record->readyRewards) {
        premium.push_back(inventory.SetPremiumMemberCurrency(reward));
    }
    return premium;
}

// A record still in progress is left alone, so its races survive a second call. In a completed
// season IsEventCompleted is true for every event, so there an existing record is reset each time.
void CareerSeason::PrepareEvent(int eventInd) {
    if (GetEventData(eventInd) == nullptr) {
        PlayerDB::Games().AddCareerEventData(*this, eventInd);
    } else if (IsEventCompleted(eventInd)) {
        ResetEventData(eventInd);
    }
}

void CareerSeason::ResetEventData(int eventInd) {
    if (CareerEventData* record = GetEventData(eventInd)) {
        record->Reset();
    }
}

void CareerSeason::ClearEventData(int eventInd) {
    if (CareerEventData* record = GetEventData(eventInd)) {
        record->Clear();
    }
}

std::int32_t CareerSeason::GetEventCarId(int eventInd) const {
    const CareerEventData* record = GetEventData(eventInd);
    return record ? record->carId : -1;
}

int CareerSeason::GetEventRetryNum(int eventInd) const {
    const CareerEventData* record = GetEventData(eventInd);
    return record ? record->retried : 0;
}

void CareerSeason::SaveEventGoal(int eventInd, EventGoalType type, std::int32_t value) {
    CareerEventData* record = GetEventData(eventInd);
    // Dropping 0 also keeps an unset position out of the record, where GetGoalState would take it
    // as better than any rank.
    if (value == 0 || record == nullptr) {
        return;
    }
    const auto key = static_cast<std::uint8_t>(type);
    // The first value is stored as it is. After that, drift points of 300 and then 200 save 500,
    // while positions 4 and then 2 save 2.
    std::int32_t* saved = record->goals.Find(key);
    if (saved == nullptr) {
        record->goals[key] = value;
    } else if (type == EventGoalType::Position) {
        *saved = value;
    } else {
        *saved += value;
    }
}

bool CareerSeason::GetGoalState(int eventInd, const EventGoal& goal, std::int32_t& score) const {
    // Cleared first, so the caller reads 0 when nothing is saved and for a Position goal.
    score = 0;
    const CareerEventData* record = GetEventData(eventInd);
    const std::int32_t* saved = record ? record->goals.Find(static_cast<std::uint8_t>(goal.type)) : nullptr;
    if (saved == nullptr) {
        return false;
    }
    // A lower rank is better: a goal of 3 is met by a saved 2 but not by a 4.
    if (goal.type == EventGoalType::Position) {
        return *saved <= goal.value;
    }
    score = *saved;
    // GetValue brings the target to the saved unit: a HiSpeed goal of 5 needs a saved total of
    // 5000.
    return *saved >= goal.GetValue();
}

::Leaderboard* CareerSeason::GetLeaderboard(int eventInd) {
    CareerEventData* record = GetEventData(eventInd);
    // This may build a board and so change the record; code that only reads uses SavedBoard.
    return record ? record->GetOrCreateLeaderboard(*this, eventInd) : nullptr;
}

::Leaderboard* CareerSeason::GetLeaderboard(const CareerEvent& ev) {
    const int position = EventPosition(ev);
    return position == -1 ? nullptr : GetLeaderboard(position);
}

::Leaderboard* CareerSeason::SavedBoard(int eventInd) const {
    // Hands out the stored board as it is, without making one or checking that it fits the event.
    // The pointer is good only as long as the record keeps that board.
    CareerEventData* record = GetEventData(eventInd);
    return record && record->board ? &*record->board : nullptr;
}

void CareerSeason::ClearLeaderboardData(int eventInd) {
    if (CareerEventData* record = GetEventData(eventInd)) {
        record->ClearLeaderboard();
    }
}

void CareerSeason::AddPlayerScoreToLeaderboard(int eventInd, int raceInd, std::int32_t score,
                                               const std::string& carThumbnail) {
    ::Leaderboard* board = GetLeaderboard(eventInd);
    // There is no board without a record, so the event must be prepared before its scores are
    // added.
    if (board == nullptr) {
        engine::Log::Error("Leaderboard yok!");
        return;
    }
    // Inside this namespace the unqualified name is a separate class, built around the saved
    // ::Leaderboard for this one call.
    Leaderboard(*board).AddPlayerScore(raceInd, score, carThumbnail);
}

int CareerSeason::GetEventPlayerRank(int eventInd) {
    const CareerEvent* ev = GetEvent(eventInd);
    if (ev == nullptr) {
        return 0;
    }
    ::Leaderboard* board = SavedBoard(eventInd);
    // Without a saved board the answer is the event's LeaderboardEntryNum; 0 is left for an event
    // that does not exist.
    return board ? Leaderboard(*board).GetRankForRace(ev->GetRacesNum()) : ev->LeaderboardEntryNum();
}

int CareerSeason::GetPlayerRankOnRaceFromBoard(int eventInd, int raceInd) const {
    ::Leaderboard* board = SavedBoard(eventInd);
    return board ? Leaderboard(*board).GetPlayerRank(raceInd) : 0;
}

std::vector<EventParticipant> CareerSeason::GetRacers(int eventInd, int raceInd, int count) const {
    ::Leaderboard* board = SavedBoard(eventInd);
    if (count <= 0 || board == nullptr) {
        return {};
    }
    return Leaderboard(*board).GetParticipants(raceInd, count);
}

std::vector<EventParticipant> CareerSeason::EliminateRacers(int eventInd, int raceInd, int group, int eliminateCount) {
    ::Leaderboard* board = SavedBoard(eventInd);
    return board ? Leaderboard(*board).Eliminate(raceInd, group, eliminateCount) : std::vector<EventParticipant>{};
}

int CareerSeason::GetRaceBestScore(int eventInd, int raceInd) {
    CareerEventData* record = GetEventData(eventInd);
    CareerEvent* ev = GetEvent(eventInd);
    if (record == nullptr || ev == nullptr) {
        return -1;
    }
    if (::Leaderboard* board = record->GetOrCreateLeaderboard(*this, eventInd)) {
        return Leaderboard(*board).GetBestScoreForRace(raceInd);
    }
    // Reached only when the record gives no board. The track's score is picked by the event's
    // score type, car group and required car level.
    const Chapters::ChapterVariant* track = GetRaceTrack(ev, raceInd);
    return track ? track->GetBestScore(ev->GetScoreType(), ev->carGroup, ev->GetRequiredCarLevel()) : -1;
}

bool CareerSeason::CanShowLeaderboard(int eventInd) const {
    const CareerEventData* record = GetEventData(eventInd);
    // Depends on the races saved in the record, not on whether a board exists.
    return record != nullptr && !record->races.empty();
}

std::int32_t CareerSeason::GetPlayerTotalScoreOnEvent(int eventInd) const {
    const CareerEventData* record = GetEventData(eventInd);
    std::int32_t total = 0;
    if (record != nullptr) {
        for (const CareerRaceData& race : record->races) {
            total += race.score;
        }
    }
    return total;
}

void CareerSeason::GetNextEventsCarGroups(std::optional<std::vector<Cars::CarGroup>>& groups) const {
    // An empty optional, rather than an empty vector, marks a season without events.
    if (events.empty()) {
        groups.reset();
        return;
    }
    // Groups already in the vector are kept, so a caller can gather them over several seasons.
    if (!groups) {
        groups.emplace();
    }
    const int current = GetCurrentEventIndex();
    const int last = GetEventsNum() - 1;
    if (current == 0 || current == last) {
        groups->push_back(events[current].carGroup);
        return;
    }
    // With 5 events and current at 2, events 2 to 4 are visited and a repeated group goes in once.
    // When every event is done, current is past last and nothing is added.
    for (int index = current; index <= last; ++index) {
        const Cars::CarGroup group = events[index].carGroup;
        if (std::find(groups->begin(), groups->end(), group) == groups->end()) {
            groups->push_back(group);
        }
    }
}

Cars::CarGroup CareerSeason::GetRandomCarGroup() const {
    if (carGroups.empty()) {
        return Cars::CarGroup::CLASSIC;
    }
    // A single group needs no draw, so the shared random generator is not advanced.
    if (carGroups.size() == 1) {
        return carGroups.front();
    }
    // Relies on Range leaving out its upper bound: with 3 groups the index must be 0 to 2.
    return carGroups[engine::Random::Shared().Range(0, static_cast<int>(carGroups.size()))];
}

} // namespace Module::Core
