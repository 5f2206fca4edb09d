/*
 * Answers what the game asks of a timed event: its races, progress, ranks, scores and remaining
 * time. The event itself holds only the definition read from JSON; progress is looked up by id in
 * the player's game data, so PrepareEvent has to add a record before a leaderboard can exist.
 * Championship and drift events take ranks and scores from that board, while the others use the
 * record's scores and completion. Timing comes from the layout, found on first use.
 */
#include "modes/events/Event.h"

#include "cars/catalogue/Car.h"
#include "data/PlayerDB.h"
#include "data/records/EventData.h"
#include "data/records/PlayerGameData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/device/Culture.h"
#include "foundation/time/UTCTime.h"
#include "modes/events/EventLayout.h"
#include "modes/events/EventLayouts.h"
#include "modes/leaderboards/Leaderboard.h"
#include "race/flow/ChapterVariant.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/Championship.h"
#include "race/types/Drift.h"
#include "race/types/GameType.h"
#include "race/types/GameTypeAssets.h"
#include "ui/localization/Strings.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace Module::Core {

std::string Event::Title() const {
    const engine::Culture& culture = engine::Culture::Current();
    return culture.ToUpper(Strings::ToStr(carGroup)) + " " + culture.ToUpper(Strings::EventSlot2GameType(slotType));
}

int Event::LeaderboardEntryNum() const {
    const GameType* type = gameType.Get();
    // The casts give null for a missing race type, so such an event has no board.
    return dynamic_cast<const Championship*>(type) || dynamic_cast<const Drift*>(type) ? BoardEntries : 0;
}

EventRace* Event::GetRace(int ind) {
    if (races.empty()) {
        return nullptr;
    }
    // With three races, both -1 and 3 give the third race.
    return ind >= 0 && ind < GetRacesNum() ? &races[static_cast<std::size_t>(ind)] : &races.back();
}

const Chapters::ChapterVariant* Event::GetRaceTrack(int raceIndex) {
    const EventRace* race = GetRace(raceIndex);
    return race ? race->raceTrack : nullptr;
}

int Event::RacesPlayed() const {
    return PlayerDB::Games().GetLatestRaceIndexOfEvent(id);
}

int Event::GetNextRaceIndex() {
    // A finished event of three races gives 3, one past the last index, which GetRace turns into
    // the last race.
    return std::clamp(RacesPlayed(), 0, GetRacesNum());
}

std::int8_t Event::GetRequiredCarLevel() {
    // The const view selects the overload below; without it this method would call itself forever.
    return static_cast<std::int8_t>(std::as_const(*this).GetRequiredCarLevel());
}

std::int32_t Event::GetRequiredCarLevel() const {
    const RacerPlayer* player = RacerPlayer::Existing();
    if (player == nullptr || player->car == nullptr) {
        return 0;
    }
    // Narrowed here so that both overloads return the same number. Levels below zero become 0.
    const auto level = static_cast<std::int8_t>(player->car->GetUpgradeLevel());
    return level > 0 ? level : 0;
}

std::int32_t Event::GetEventCarId() const {
    return PlayerDB::Games().GetSelectedCarForEvent(id);
}

::Leaderboard* Event::GetLeaderboard() {
    EventData* record = GetEventData();
    // Asking for the board creates it in the record if needed; the rank and total-score getters
    // read record->board instead, so they never create one.
    return LeaderboardEntryNum() != 0 && record ? &record->GetOrCreateLeaderboard(*this) : nullptr;
}

bool Event::IsCarSelectionFree() const {
    return slotType != EventSlotType::Championship_1 && slotType != EventSlotType::Championship_2 &&
           slotType != EventSlotType::DriftTournament;
}

EventData* Event::GetEventData() const {
    return PlayerDB::Games().GetEventData(id);
}

void Event::PrepareEvent() const {
    // An existing record is left alone, so preparing again keeps the saved progress.
    if (GetEventData() == nullptr) {
        PlayerDB::Games().AddEventData(*this);
    }
}

void Event::Leave() const {
    PlayerDB::Games().LeaveEvent(id);
}

void Event::AddPlayerScoreToLeaderboard(int raceInd, std::int32_t score, const std::string& carThumbnail) {
    if (::Leaderboard* board = GetLeaderboard()) {
        // The global Leaderboard is the saved data, and the unqualified one is this namespace's
        // wrapper that works on it.
        Leaderboard(*board).AddPlayerScore(raceInd, score, carThumbnail);
    }
}

int Event::GetPlayerRankOnRace(int raceInd) const {
    EventData* record = GetEventData();
    if (LeaderboardEntryNum() == 0 || record == nullptr || !record->board) {
        return 0;
    }
    return Leaderboard(*record->board).GetPlayerRank(raceInd);
}

int Event::GetEventPlayerRank() const {
    EventData* record = GetEventData();
    if (LeaderboardEntryNum() != 0) {
        // The race count, one past the last race index, is passed here. Without a saved board the
        // player ranks last, at 10.
        return record && record->board ? Leaderboard(*record->board).GetRankForRace(GetRacesNum())
                                       : LeaderboardEntryNum();
    }
    // Events without a board have no places in between: 1 for completed or won, otherwise -1.
    return IsCompleted() || PlayerDB::Games().IsEventWinner(id) ? 1 : -1;
}

std::int32_t Event::GetRaceBestScore(int raceInd) {
    if (LeaderboardEntryNum() == 0) {
        return 1;
    }
    ::Leaderboard* board = GetLeaderboard();
    if (board == nullptr) {
        // A mode run makes the record before its first race; without one the track's own target stands in.
        engine::Log::Warning("yok");
        const EventRace* race = GetRace(raceInd);
        return race && race->raceTrack ? race->raceTrack->GetBestScore(GetScoreType(), carGroup, GetRequiredCarLevel())
                                       : 0;
    }
    return Leaderboard(*board).GetBestScoreForRace(raceInd);
}

std::int32_t Event::GetPlayerTotalScoreOnEvent() const {
    EventData* record = GetEventData();
    if (LeaderboardEntryNum() != 0) {
        return record && record->board ? Leaderboard(*record->board).GetPlayerTotalScore() : 0;
    }
    // Without a board the total is the plain sum of the record's scores: 3, 5 and 2 give 10.
    return record ? std::accumulate(record->scores.begin(), record->scores.end(), std::int32_t{0}) : 0;
}

ScoreType Event::GetScoreType() const {
    GameType* type = gameType.Get();
    return type ? type->GetScoreType() : ScoreType::Rank;
}

bool Event::IsCompleted() const {
    return RacesPlayed() >= GetRacesNum();
}

bool Event::IsCompleted(int& nextIndex) const {
    // Unlike GetNextRaceIndex, this hands back the played count unclamped.
    nextIndex = RacesPlayed();
    return nextIndex >= GetRacesNum();
}

EventLayout* Event::GetEventLayout() const {
    // Only a layout that was found is kept; a failed lookup is tried again on the next call.
    if (layout == nullptr) {
        if (const EventLayouts* rotation = EventLayouts::Instance()) {
            layout = rotation->GetEventLayoutById(layoutId);
        }
    }
    return layout;
}

std::int64_t Event::StartDate() const {
    const EventLayout* found = GetEventLayout();
    return found ? found->CalculateEventStartDate(id, slotType) : 0;
}

std::int64_t Event::GetTimeLeft() const {
    // In seconds, like lifetime; zero or less means the event has expired.
    return EndDate() - UTCTime::Time();
}

bool Event::IsOnline() const {
    const GameType* type = gameType.Get();
    return type && type->netRequired;
}

void from_json(const engine::Json& json, Event& ev) {
    ev.slotType = static_cast<EventSlotType>(engine::JsonValue(json, "slotType", 0));
    ev.layoutId = engine::JsonValue(json, "layoutId", ev.layoutId);
    ev.id = engine::JsonValue(json, "id", ev.id);
    ev.coverSprite = engine::JsonValue(json, "coverSprite", ev.coverSprite);
    ev.levelLimit = engine::JsonValue(json, "levelLimit", ev.levelLimit);
    ev.lifetime = engine::JsonValue(json, "lifetime", ev.lifetime);
    ev.carGroup = static_cast<Cars::CarGroup>(engine::JsonValue(json, "carGroup", 0));
    // A missing or empty name keeps the current race type, whereas races below are replaced even
    // when the key is missing.
    if (const std::string type = engine::JsonValue(json, "gameType", std::string()); !type.empty()) {
        ev.gameType = GameTypeAssets::Load(type);
    }
    ev.races = engine::JsonValue(json, "races", std::vector<EventRace>{});
}

} // namespace Module::Core
