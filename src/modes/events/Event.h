#pragma once

#include "data/records/CarGroup.h"
#include "data/records/EventSlotType.h"
#include "data/records/IEvent.h"
#include "data/records/ScoreType.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "modes/career/EventRace.h"
#include "modes/career/IEvent.h"

#include <cstdint>
#include <string>
#include <vector>

struct EventData;

namespace Module::Core {

class EventLayout;

// A timed event: a few races of one race type for one car group, running for its lifetime within its layout's run.
// Its progress is the player's saved record of the event id.
// Data: {"slotType", "layoutId", "id", "coverSprite", "levelLimit", "lifetime" (s), "carGroup",
// "gameType" (race-type asset name), "races": [race, ...]}.
class Event : public IEvent, public ::IEvent {
public:
    static constexpr int BoardEntries = 10;

    EventSlotType slotType = EventSlotType::Championship_1;
    std::int32_t layoutId = 0;
    std::int32_t id = 0;
    std::string coverSprite;
    std::int16_t levelLimit = 1;
    std::int32_t lifetime = 0;
    Cars::CarGroup carGroup = Cars::CarGroup::CLASSIC;
    engine::Ref<GameType> gameType;
    std::vector<EventRace> races;

    // The car group and the slot's race type, upper-cased.
    std::string Title() const override;
    // 10 for championship and drift events, which rank on a board; 0 for the others.
    int LeaderboardEntryNum() const override;
    std::vector<EventRace>& Races() override { return races; }
    int GetRacesNum() const override { return static_cast<int>(races.size()); }
    bool HasLeaderboard() const override { return LeaderboardEntryNum() != 0; }
    // The last race out of range; null without races.
    EventRace* GetRace(int ind) override;
    GameType* GetGameType() const override { return gameType.Get(); }
    // The races played, clamped to the races there are.
    int GetNextRaceIndex() override;
    std::int8_t GetRequiredCarLevel() override;
    ::Leaderboard* GetLeaderboard() override;
    int GetExtraTime() const override { return 0; }
    // The track of GetRace's race; null without races.
    const Chapters::ChapterVariant* GetRaceTrack(int raceIndex) override;
    std::int16_t LevelLimit() const { return levelLimit; }

    // What the player data reads of the event.
    std::int32_t Id() const override { return id; }
    std::int32_t GetEventCarId() const override;
    std::int32_t GetRequiredCarLevel() const override;

    // Any car may race in the daily, rallycross and endurance slots.
    bool IsCarSelectionFree() const;
    EventData* GetEventData() const;
    void PrepareEvent() const;
    void Leave() const;
    void AddPlayerScoreToLeaderboard(int raceInd, std::int32_t score, const std::string& carThumbnail);
    // 0 without a board size or a saved board.
    int GetPlayerRankOnRace(int raceInd) const;
    int GetEventPlayerRank() const;
    // The score to beat in the race: 1 for an event without a board.
    std::int32_t GetRaceBestScore(int raceInd);
    std::int32_t GetPlayerTotalScoreOnEvent() const;
    ScoreType GetScoreType() const;
    bool IsCompleted() const;
    bool IsCompleted(int& nextIndex) const;
    // The layout of layoutId, looked up once; null when the rotation has none.
    EventLayout* GetEventLayout() const;
    // 0 when the layout is not found, so such an event counts as expired.
    std::int64_t StartDate() const;
    std::int64_t EndDate() const { return StartDate() + lifetime; }
    std::int64_t GetTimeLeft() const;
    bool IsExpired() const { return GetTimeLeft() <= 0; }
    bool IsOnline() const;

    friend void from_json(const engine::Json& json, Event& ev);

private:
    int RacesPlayed() const;

    mutable EventLayout* layout = nullptr;
};

} // namespace Module::Core
