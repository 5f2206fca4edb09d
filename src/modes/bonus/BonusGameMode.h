#pragma once

#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "modes/GameMode.h"
#include "modes/bonus/BonusGame.h"
#include "modes/bonus/BonusModePlaySource.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Module::Core {

// The bonus race mode: plays the races of the bonus cars' series, from a bonus-spin prize (the next unplayed race
// of the first unfinished series) or from the player's pick in the collector corner. Every finish saves its stars;
// a won race pays car parts; the series' last race unlocks its car, pays a cup and plays the unlock show; then the
// player goes back where the race came from.
// Data: the mode's settings (GameMode) and "games": [series asset name, ...].
class BonusGameMode : public GameMode {
public:
    static constexpr const char* TypeName = "BonusGameMode";

    std::vector<engine::Ref<BonusGame>> games;
    // The race being played, one of its series' own; null between runs.
    const BonusRace* currentRace = nullptr;
    BonusGame* currentGame = nullptr;
    BonusModePlaySource source = BonusModePlaySource::Collector;
    bool isBonusCarUnlocked = false;

    bool Deserialize(const engine::Json& data) override;
    bool IsBonusMode() const override { return true; }

    static bool IsLoaded() { return GetInstance() != nullptr; }
    // The bonus mode of the mode database; null without one.
    static BonusGameMode* GetInstance();
    // Ends the current mode run and makes the bonus mode current, reset; null without the mode.
    static BonusGameMode* CreateInstance();
    // Starts the next unplayed bonus race for a bonus-spin prize; false, logged, with no mode run when there is
    // none.
    static bool CreateFromLuckyTime(BonusModePlaySource source);
    // Starts the chosen race of the series; false, logged, with no mode run for a missing series or a bad index.
    static bool CreateManualGame(BonusGame* game, int raceIndex);

    // The series of the car; null when none.
    BonusGame* GetBonusGame(std::int32_t carId) const;
    // The first series not completed; null when every one is.
    BonusGame* GetNextBonusGame() const;
    // The next race of GetNextBonusGame; null when there is none.
    const BonusRace* GetNextBonusRace() const;
    // The races not yet played over the uncompleted series; each such race learns its series' car.
    int GetUnplayedBonusRacesNum();
    // The stars the race type awarded: a drift's or a time trial's; 0 for the others.
    std::uint8_t Stars() const;

    std::string ModeEventLocation() const override { return "bonus_game_over"; }
    void Reset() override;
    void OnRewardSequenceFinish() override;

protected:
    void OnCreated() override;
    void OnLevelLoaded() override;
    void OnCountDown() override;
    void OnStart() override;
    void OnFinish() override;
    void ShowFinishUI() override;
    void SetGameRewards() override;

private:
    // The mode run of the series' race: its race type, the source, the transition and the car on the turntable.
    void Begin(BonusGame& game, int index, BonusModePlaySource from);
    // The target the race is measured against: the track's best for the player's car and its level.
    int TargetScore() const;
    // The loading menu after a second, the lobby camera and music, then the level after the menu's wait.
    void ShowLoading();
    engine::Task<void> ShowLoadingMenuAsync();
    engine::Task<void> LoadingRoutineAsync();
    // The race's stars saved for its index in the series' record; 0 without one.
    int SavedStars() const;
    void SaveTimeTrialScore() const;
    // The bonus spin that led here is used up and its credit spent.
    void BookSpin() const;
    // The car-unlock show when the race unlocked the car, then the continuation.
    void ContinueAfterUnlock(bool unlocked, std::function<void()> continuation);
    void ContinueToCollectorLuckyTime();
    void ContinueToVS();
    void ContinueToCareer();
    void EndManual();
};

} // namespace Module::Core
