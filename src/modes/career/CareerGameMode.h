#pragma once

#include "data/records/Currency.h"
#include "data/records/EventParticipant.h"
#include "engine/tasks/Task.h"
#include "modes/GameMode.h"
#include "modes/IEventGameMode.h"
#include "modes/career/CareerSeasons.h"

#include <string>
#include <vector>

namespace Module::Core {

class CareerEvent;
class CareerSeason;
class EventRace;
struct RankingMap;

// The career mode: plays one event of a season race by race. The career menu starts it for an event, the event
// detail menu sets and loads each race; after the finish it records the result in the player's career records,
// adds up the goals, fills the leaderboard and eliminates, completes the event and the season and pays. It keeps
// the career's seasons.
// Data: the mode's settings (GameMode) and "seasons": [season asset name, ...].
class CareerGameMode : public GameMode, public IEventGameMode, public CareerSeasons {
public:
    static constexpr const char* TypeName = "CareerGameMode";

    bool Deserialize(const engine::Json& data) override;
    bool IsCareerGameMode() const override { return true; }

    // The career mode of the mode database; null without one.
    static CareerGameMode* GetInstance();
    // Ends the current mode run and starts the event of the season; false, with the reason logged and the phase
    // left as it was, when it cannot.
    static bool Create(CareerSeason* season, int eventIndex);
    // The career mode current with the race type's settings, without a phase change; null without the mode.
    static CareerGameMode* Create(GameType* gameType);

    CareerSeason* season = nullptr;
    int eventIndex = 0;
    EventRace* currentRace = nullptr;
    CareerEvent* careerEvent = nullptr;
    std::vector<EventParticipant> eliminatedParticipants;

    // The mode slots.
    void OnRewardSequenceFinish() override;
    bool ForceRepair(int repairGamesNum) override;
    std::string ModeEventLocation() const override;
    Cars::CarGroup GetCarGroup() const override;
    bool ShowTutorialForVS() const override;
    void Reset() override;
    void OnUpdate(float deltaTime) override;
    void LOAD_MENU() override;
    using GameMode::SetDifficulty;
    void SetDifficulty() override;
    int GetMinWinRank() const override;
    int GetGoalsNum() const override;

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
    bool ConfettiActive() override { return playerRank == 1; }
    void LeaveEvent() override;
    int GetEventCarId() override;
    bool ShowPodium() override { return isLastRace && IsWinner(); }
    int GetPlayerRankOnRace(int raceInd) override;
    int GetPlayerTotalScore() override;
    bool GoalsFailed() override;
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
    void GAME_OVER_REWARDS() override;

private:
    // The event being played, looked up when not cached yet.
    CareerEvent* CachedEvent();
    // Every racer is through: the race's update stops.
    void AllRacersFinished();
    // The race's target score and rivals from the board; a failing rival set-up rebuilds the board once.
    void PrepareTargetAndRivals();
    void PrepareTarget();
    void PrepareRivals();
    // A new board, with the eliminations of the races already played replayed on it.
    void FixLeaderboard();
    // The board drops the race's last places; the mode keeps who went.
    void Eliminate(int race, const RankingMap& map);
    // Adds the race's drift points, turbo metres and high-speed time to the event's goals.
    void SaveRaceGoals();
    // Every goal of the event is met.
    bool GoalsMet() const;
    void FinishLeaderboardRace();
    void FinishRivalRace();
    // The ranks of the race written into the board rows of the racers drawn from it, then the eliminations.
    void RecordRivalRanks();
    void CompleteEvent();
    // The menus' completion animations and the versus groups the next season unlocks.
    void AfterCompletion();
    // The next race of the event: the one after the races recorded.
    void TakeNextRace();
    // The pay of a championship finished below first place: the content's amounts at the rate, credits unscaled.
    std::vector<Currency> PayBelowFirst(const std::vector<Currency>& prepared, float rate) const;
    // The race's ranking, then the event details with the next race.
    engine::Task<void> RankingRoutine();
    // After a won event: the season's bonus spins or the career menu, with a car offer on the way.
    engine::Task<void> ContinueToCareerMenuAsync();
    engine::Task<void> CheckCarOfferAsync(bool hidden);
    engine::Task<void> OfferWelcomeBundleAsync(bool hidden);
    // The offer screen gets its frames behind the loading cover, which then goes.
    engine::Task<void> HideCoverAsync();

    bool isLastRace = false;
    int playerRank = 0;
};

} // namespace Module::Core
