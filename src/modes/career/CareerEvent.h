#pragma once

#include "data/records/CarGroup.h"
#include "data/records/Currency.h"
#include "data/records/ICareerEvent.h"
#include "data/records/ScoreType.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "modes/career/EventGoal.h"
#include "modes/career/EventRace.h"
#include "modes/career/IEvent.h"

#include <cstdint>
#include <string>
#include <vector>

struct CareerEventData;

namespace Module::Core {

class CareerSeason;

// One event of a career season: a few races of one race type on fixed tracks for one car group, with its goals and
// its pay. Its saved progress is the player's record of the event, reached through its season.
// Data: {"index", "offerCar", "offerCarGroup", "gameType" (race-type asset name), "extraTime" (ms), "carGroup",
// "requiredCarLevel", "goals": [goal, ...], "races": [race, ...], "rewards": [currency, ...]}.
class CareerEvent : public IEvent, public ICareerEvent {
public:
    static constexpr float CHAMPIONSHIP_SECOND_REWARDS = 0.8f;
    static constexpr float CHAMPIONSHIP_THIRD_REWARDS = 0.7f;
    static constexpr std::int8_t MaxCarLevel = 3;

    // The index of the season the event belongs to; every look-up through the season writes it.
    mutable int layoutIndex = 0;
    int index = 0;
    bool offerCar = false;
    Cars::CarGroup offerCarGroup = Cars::CarGroup::CLASSIC;
    engine::Ref<GameType> gameType;
    int extraTime = 0;
    Cars::CarGroup carGroup = Cars::CarGroup::CLASSIC;
    std::int8_t requiredCarLevel = 1;
    std::vector<EventGoal> goals;
    std::vector<EventRace> races;
    std::vector<Currency> rewards;

    // "Season 1 - Event 2" as the player's language writes it.
    std::string Title() const override;
    // 10 for a championship, 9 for a rallycross, 8 otherwise.
    int LeaderboardEntryNum() const override;
    std::vector<EventRace>& Races() override { return races; }
    int GetRacesNum() const override { return static_cast<int>(races.size()); }
    bool HasLeaderboard() const override { return true; }
    EventRace* GetRace(int ind) override;
    GameType* GetGameType() const override { return gameType.Get(); }
    int GetNextRaceIndex() override;
    // The level asked of the car, clamped into 0..3 and kept so; a player car two levels above it gets one level
    // more, which is not kept.
    std::int8_t GetRequiredCarLevel() override;
    ::Leaderboard* GetLeaderboard() override;
    int GetExtraTime() const override { return extraTime; }
    const Chapters::ChapterVariant* GetRaceTrack(int raceIndex) override;

    // What the player data reads of the event.
    int LayoutIndex() const override { return layoutIndex; }
    std::vector<ICareerEvent::Race> RaceTracks() const override;
    // The pay with the career percentages applied and, while a loan is open, split; the event's own rewards when
    // neither applies. Always a copy: the content is never changed.
    std::vector<Currency> PrepareRewards() const override;
    // The same level as the other overload, without keeping the clamp.
    std::int32_t GetRequiredCarLevel() const override;

    // 1 for first place, 0.8 for second, 0.7 for any other rank.
    static float GetRewardPerPositionRate(int rank);
    ScoreType GetScoreType() const;
    // The event's saved record; null without its season or record.
    CareerEventData* GetData() const;

    friend void from_json(const engine::Json& json, CareerEvent& ev);

private:
    CareerSeason* Season() const;
    // The level as answered; `kept` receives the clamped content level.
    std::int8_t RequiredLevel(std::int8_t& kept) const;
};

} // namespace Module::Core
