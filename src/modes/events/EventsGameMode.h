#pragma once

#include "data/records/Currency.h"
#include "data/records/EventParticipant.h"
#include "engine/tasks/Task.h"
#include "modes/GameMode.h"
#include "modes/IEventGameMode.h"
#include "modes/events/EventLayouts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Module::Core {

class Event;
class EventRace;

// The pay per race of one race type in the events mode.
struct RaceReward {
    std::int32_t gold = 0;
    std::int32_t cash = 0;

    friend void from_json(const engine::Json& json, RaceReward& reward);
};

// The timed events mode: plays the races of one event of the active layout, one mode run per race. It records each
// result in the event's saved record and board, and after the last race pays by the event's race type, car group,
// the player's car level, the races and the final rank. It holds the layout rotation.
// Data: the mode's settings (GameMode), "vsRewards", "championshipRewards", "driftRewards", "rxRewaards",
// "enduranceRewards" ({"gold", "cash"} each) and "eventLayouts" (EventLayouts).
class EventsGameMode : public GameMode, public IEventGameMode, public EventLayouts {
public:
    static constexpr const char* TypeName = "EventsGameMode";
    static constexpr float EVENT_RANK2_PERCENT = 0.6f;
    static constexpr float EVENT_RANK3_PERCENT = 0.5f;
    static constexpr float EVENT_RANK_MIN_PERCENT = 0.4f;
    static constexpr std::int32_t PlayerParticipantId = 1000;

    Event* currentEvent = nullptr;
    EventRace* currentRace = nullptr;
    std::vector<EventParticipant> eliminatedParticipants;
    RaceReward vsRewards;
    RaceReward championshipRewards;
    RaceReward driftRewards;
    RaceReward rxRewaards;
    RaceReward enduranceRewards;

    bool Deserialize(const engine::Json& data) override;
    bool IsEventsGameMode() const override { return true; }

    // The events mode of the mode database; null without one.
    static EventsGameMode* GetInstance();
    // Ends the current mode run and starts one for the event at its next race; false, logged, without the mode or
    // an event.
    static bool Create(Event* ev);
    // ceil(deger x oran) in single precision.
    static std::int32_t Oranla(std::int32_t deger, float oran);

    // The event's pay for a final rank: gold, then cash, each with its premium amount.
    std::vector<Currency> GetRewardsForRank(int rank) const;
    // The pay per race of the race type; the versus one for another type or none.
    const RaceReward& GetReward(const GameType* type) const;

    // The mode slots.
    std::string ModeEventLocation() const override { return "event_game_over"; }
    Cars::CarGroup GetCarGroup() const override;
    bool ShowTutorialForVS() const override;
    void Reset() override;
    void OnRewardSequenceFinish() override;
    void OnUpdate(float deltaTime) override;
    void LOAD_MENU() override;
    using GameMode::SetDifficulty;
    void SetDifficulty() override;

    // The event interface.
    IEvent* GetCurrentEvent() override;
    void SetRace(int raceInd, bool prepareAll) override;
    void Load() override;
    int GetRaceBestScore(int raceInd) override;
    bool IsLeaderboardActive() override;
    bool IsLastRace() const override { return isLastRace; }
    ::Leaderboard* GetCurrentLeaderboard() override;
    bool IsEventComplete() override;
    int PlayerRank() const override { return playerRank; }
    int GetDistanceTraveled() override;
    bool ConfettiActive() override { return IsWinner(); }
    void LeaveEvent() override;
    int GetEventCarId() override;
    bool ShowPodium() override { return IsEventComplete(); }
    int GetPlayerRankOnRace(int raceInd) override;
    int GetPlayerTotalScore() override;
    bool GoalsFailed() override { return false; }
    Difficulty EventDifficulty() const override;
    std::vector<EventParticipant> GetEliminatedParticipants() override { return eliminatedParticipants; }
    void SetIsLastRace(bool last) { isLastRace = last; }
    void SetPlayerRank(int rank) { playerRank = rank; }

protected:
    void Clear() override;
    void OnCreated() override;
    void OnLevelLoading() override;
    void OnLevelLoaded() override;
    void OnCountDown() override;
    void OnStart() override;
    void OnFinish() override;
    void ShowFinishUI() override;
    void SetGameRewards() override;
    void FINISH() override;

private:
    // Every racer is through: the finish menu hears it and the race's update stops.
    void OnAllRacersFinished();
    void ForgetAllRacersFinished();
    // The rallycross and endurance field: the player, then generated rivals of the player's car group.
    std::vector<EventParticipant> MakeRivalField() const;
    void FinishRivalRace();
    void FinishLeaderboardRace();
    void SaveRace() const;
    // The car's events win streak of the race type goes back to 0.
    void ResetEventsWinStreak() const;
    // The car level the pay is scaled by: 1 where any car may race, else the player's car's level.
    int PayCarLevel() const;
    // The prize box, the premium box when its advert may be shown, queued as one double box when both hold pay.
    void QueuePrizes(const std::vector<Currency>& currencies) const;
    // The race index moves to the event's next race while races remain.
    void Advance();
    engine::Task<void> RankingRoutine();

    bool isLastRace = false;
    int playerRank = 0;
};

} // namespace Module::Core
