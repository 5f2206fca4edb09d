#pragma once

#include "modes/GameMode.h"
#include "modes/versus/VSGame.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Module::Cars {
class Car;
}

namespace Module::Core {

class RacerRival;

// The versus races: one car against one rival over two laps, race after race of the car's series, paying cash,
// gold, race credits and bonus spins; rank races raise the player's rank and pay a double gift box. It also runs
// the tutorial race (no series) and the races of a tapped challenge.
// Data: the mode's fields and {"games": [series asset name, ...]}.
class VSGameMode : public GameMode {
public:
    static constexpr const char* TypeName = "VSGameMode";
    // A premium player's credits of the race that completes a series which pays none.
    static constexpr std::int32_t SeriesEndCredits = 5;
    static constexpr std::int32_t SeriesEndPremiumCredits = 6;
    static constexpr std::int32_t RankRacePremiumCash = 1000;

    bool isCompletedGame = false;
    // The series of the mode run; null in the tutorial race.
    VSGame* currentGame = nullptr;
    std::vector<engine::Ref<VSGame>> games;

    bool Deserialize(const engine::Json& data) override;

    // The mode's asset from the mode database; null when the database lists none.
    static VSGameMode* GetInstance();
    static bool IsLoaded() { return GetInstance() != nullptr; }
    // Makes the mode current without a series or race, for the versus menu.
    static VSGameMode* Prepare();
    // A mode run of the series' next race; without a series, the tutorial race.
    static VSGameMode* Create(VSGame* game);
    // A mode run of the car's series, the player's racer driving the car.
    static VSGameMode* Create(Cars::Car& car);
    // A tapped challenge's race against the named rival: one fuel spent, then a mode run of the series. Null, with
    // no fuel spent, without a series.
    static VSGameMode* CreateFromPush(VSGame* game, const std::string& rivalName);

    // The race the mode run drives; null without a series.
    const VSRace* GetCurrentRace() const;
    bool IsRankRace() const;
    bool AutoLose() const;
    RacerRival* Rival() const;
    VSGame* GetVSGame(std::int32_t carId) const;
    int GetVSGameIndex(std::int32_t carId) const;
    VSGame* GetVSGameByIndex(int index) const;
    int GetGamesCount() const { return static_cast<int>(games.size()); }
    // Races done over every series and races in all.
    void GetVSProgress(int& done, int& total) const;

    std::string ModeEventLocation() const override;
    bool ShowTutorialForVS() const override;
    void Reset() override;
    void PREPARE_TUTORIAL() override;
    void TUTORIAL_CINEMATIC_STARTED() override;
    void TUTORIAL_START() override;
    void CONTROLS_TUTORIAL_COMPLETE() override;
    void OnRewardSequenceFinish() override;
    void OnUpdate(float deltaTime) override;
    void OnSlowUpdate(float deltaTime) override;
    void LOAD_MENU() override;
    std::string GetMusic() const override;
    // The race in progress is a rank race of the series.
    bool IsRankMatch() const override { return IsRankRace(); }

protected:
    void OnCreated() override;
    void OnLevelLoading() override;
    void OnLevelLoaded() override;
    void OnCountDown() override;
    void OnStart() override;
    void OnFinish() override;
    void ShowFinishUI() override;
    void SetGameRewards() override;

private:
    // Ends the current run and makes this mode current with its first race type.
    static VSGameMode* Open();
    // Binds the series to the mode run.
    void Bind(VSGame& game);
    // The series' next race, or the tutorial race: its car, difficulty and laps.
    void CreateRace();
    void SetTutorialRewards();
    // A won race of a series that was not complete.
    void PayWin(std::int32_t xpCash);
    // The currencies of the race's rewards as won, in their order: credits, gold, cash.
    std::vector<Currency> WonCurrencies(const VSRace& race, std::int32_t xpCash) const;
    void GiveSpins(const VSRace& race);
    void ContinueNormal();
    void ContinueToVSMenu();
    VS* Type() const { return AsVSGameType(); }
};

} // namespace Module::Core
