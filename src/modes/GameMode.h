#pragma once

#include "cars/controller/FinishStyle.h"
#include "cars/controller/IntroMode.h"
#include "cars/race/Difficulty.h"
#include "cars/race/GamePhase.h"
#include "cars/race/ManualRevStatus.h"
#include "data/records/AdPlacement.h"
#include "data/records/CarGroup.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/resources/Asset.h"
#include "engine/tasks/Task.h"
#include "modes/IAdShowListener.h"
#include "modes/IInterstitialAdListener.h"
#include "race/flow/RaceModeSeam.h"
#include "race/services/RaceProgressionServices.h"
#include "race/types/CameraFollowStyle.h"
#include "race/types/RaceResult.h"

#include <cstdint>
#include <string>
#include <vector>

class UIOstrelLabel;

namespace engine {
class Prefab;
class SceneObject;
} // namespace engine

namespace Module::Core {

class Championship;
class Drift;
class Endurance;
class GameManager;
class GameType;
class IRankingMenu;
class Racer;
class RacerPlayer;
class Rallycross;
class TimeTrial;
class VS;

// The base of the game modes (career, events, versus, free race, bonus races): one asset per mode, of which one at a
// time runs as the current mode. It keeps the mode run's race type, the race's index, result and difficulty and the
// last race's experience, and turns each phase of the game manager into the current mode's phase step. Without a
// race type every accessor answers its fixed value.
// Data: {"id", "completeMenuTemplate", "completeMenuTemplate_iPhone" (template names), "gameTypeSettings": [{"type"
// (race-type asset name), "rankingMenu" (template name)}], "rivalBodyDirtColors": [[r, g, b, a], ...]}.
class GameMode : public RaceModeSeam,
                 public engine::Asset,
                 public IRewardSequenceListener,
                 public IInterstitialAdListener,
                 public IAdShowListener {
public:
    // A race type and the ranking menu of its races; both empty in an empty record.
    struct GameTypeSettings {
        engine::Ref<GameType> type;
        // The ranking menu's template name; empty for none.
        std::string rankingMenu;
    };

    static constexpr std::int16_t AUTO_FINISH_TIME = 10;

    std::vector<engine::Color> rivalBodyDirtColors;
    int raceIndex = 0;
    RaceResult raceResult = RaceResult::Win;
    int id = 0;
    std::string completeMenuTemplate;
    std::string completeMenuTemplate_iPhone;
    std::vector<GameTypeSettings> gameTypeSettings;
    std::int64_t oldTotalXP = 0;
    int oldLevel = 0;
    int totalGainedXP = 0;
    bool isLevelUp = false;
    // Seconds of the race so far; it runs while the phase is START or FINISH.
    float lapTimer = 0.0f;
    GameTypeSettings currentGameTypeSettings;
    engine::Ref<engine::SceneObject> turboTrigger;
    bool showRankUp = false;
    std::int8_t requiredCarLevel = 0;
    Difficulty difficulty = Difficulty::Easy;

    bool Deserialize(const engine::Json& data) override;

    // The mode slots, in their order.
    bool AdShowing() const override { return adShowing; }
    void SetAdShowing(bool showing) override { adShowing = showing; }
    void OnAdClosed(AdPlacement placement) override;
    void OnAdFailToShow(AdPlacement placement) override;
    bool ForceRepair(int repairGamesNum) override;
    virtual bool IsWinner() const { return isWinner; }
    virtual void SetIsWinner(bool winner) { isWinner = winner; }
    // The location tag of the mode's pay.
    virtual std::string ModeEventLocation() const = 0;
    virtual Cars::CarGroup GetCarGroup() const { return Cars::CarGroup::CLASSIC; }
    bool ShowTutorialForVS() const override { return false; }
    void Reset() override;
    virtual void PREPARE_TUTORIAL() {}
    virtual void CONTROLS_TUTORIAL_COMPLETE() {}
    virtual void TUTORIAL_CINEMATIC_STARTED();
    virtual void TUTORIAL_START();
    virtual void TUTORIAL_CINEMATIC_SKIP() {}
    void OnRewardSequenceFinish() override;
    void OnUpdate(float deltaTime) override;
    void OnSlowUpdate(float deltaTime) override { (void)deltaTime; }
    virtual void LOAD_MENU();
    virtual void SetDifficulty();
    int GetMinWinRank() const override { return 1; }
    // The race type's music clip name; empty without a race type.
    virtual std::string GetMusic() const;

    // The phase dispatch: the one step of the phase.
    void SetGamePhase(Phase phase) override;
    // The first settings entry of the race type; an empty record when none has it.
    GameTypeSettings GetGametypeSettings(const GameType* type) const;
    // The ranking menu of the race type's entry; null when there is none.
    IRankingMenu* GetRankingMenu(const GameType* type) const;
    IRankingMenu* GetCurrentRankingMenu() const;
    // Opens the ranking of the race just run, when the race type has a ranking menu, and waits while it is open.
    engine::Task<void> ShowCurrentRanking() const;
    // The completion screen, its iPhone variant on an iPhone when that is set; null for none.
    const engine::Prefab* GetCompleteMenuTemplate() const;
    // Passes the pause to every racer of the race type.
    void SetPaused(bool paused, bool smooth, Callback<> onSmoothPauseComplete) override;
    // The player picked another car: the current mode decides the difficulty again.
    static void OnCarSelected();
    // The goals of the career's current event; 0 in the other modes.
    virtual int GetGoalsNum() const { return 0; }
    // Destroys the versus race type's rival racer.
    void DestroyRival() override;
    // The finish is in view: the game-over interstitial starts loading.
    static void PrepareInterstitialAd();
    void PrepareInterstitial() override { PrepareInterstitialAd(); }

    // The current mode as a game mode; null when none is current or it is no game mode.
    static GameMode* Current();

    // Over the mode run's race type.
    GameType* CurrentGameType() const override { return currentGameTypeSettings.type.Get(); }
    static RacerPlayer& Player();
    static GameManager* Manager();
    int Fuel() const override { return 1; }
    const Chapters::ChapterVariant* chapter() const override;
    void SetChapter(const Chapters::ChapterVariant* variant);
    int GameScore() const;
    std::string GetAudioMixer() const;
    // The race type's racers; null without a race type.
    std::vector<Racer*>* GetRacers() const;
    Cars::IntroMode CarIntroMode() const;
    Cars::FinishStyle CarFinishStyle() const;
    Core::CameraFollowStyle CameraFollowStyle() const;
    bool SpeedBasedMotionBlur() const;
    bool DriftModuleEnabled() const;
    bool HiSpeedModuleEnabled() const;
    bool TurboModuleEnabled() const;
    bool DriftModuleIsStandart() const;
    float TimeLimit() const;
    bool NetRequired() const override;
    int TargetLaps() const;
    bool WaitRivalsForFinish() const;
    bool ManualRevStartEnabled() const;
    ManualRevStatus GetManualRevStartStatus() const;
    void SetManualRevStatus(ManualRevStatus status);
    bool IsHiScore() const;
    void ScoreToString(UIOstrelLabel& label) const;
    const engine::Prefab* GetIngameMenu() const;
    const engine::Prefab* GetFinishMenu() const;

    // What the race core reads of the mode run.
    float LapTimer() const override { return lapTimer; }
    Difficulty RaceDifficulty() const override { return difficulty; }
    int RequiredCarLevel() const override { return requiredCarLevel; }
    int RaceIndex() const override { return raceIndex; }
    const Racer* VSRival() const override;

    // Type tests over the current mode's race type; false when no mode is current.
    static bool IsDriftType();
    static bool IsTimeTrial();
    static bool IsChampionship();
    static bool IsVS();
    static bool IsRX();
    static bool IsEndurance();
    // A mode is current and its race is the tutorial, or its race type needs no network.
    static bool IsPausable();
    // Over this mode run's race type; false (null) without one.
    bool IsChampionshipGameType() const;
    bool IsDriftGameType() const;
    bool IsTimeTrialGameType() const;
    bool IsVSGameType() const;
    bool IsRallycrossGameType() const override;
    bool IsEnduranceGameType() const;
    // Neither a championship, a drift nor a time trial: the races against rivals, and a run without a race type.
    bool IsRivalMode() const;
    bool IsTutorial() const override;
    VS* AsVSGameType() const;
    Rallycross* AsRallycrossGameType() const;
    Endurance* AsEnduranceType() const;
    Drift* AsDriftGameType() const;
    Championship* AsChampionshipGameType() const;
    TimeTrial* AsTimeTrialGameType() const;

    // The rivals' strength: the required level is kept and the difficulty decided from it and the player's car.
    void SetDifficulty(std::int8_t level);
    // The player's car is below the required level; false without a car.
    bool IsHardRace() const override;
    // The first rival's user name; "the opponent" without one.
    std::string GetOpponentName() const;
    // A dirt colour drawn from the current mode's rival colours; transparent black without a mode or colours.
    static engine::Color GetRandomBodyDirtColor();

protected:
    // Forgets the last race, and resets the race type when the run has one.
    virtual void Clear();
    virtual void OnCreated() = 0;
    virtual void OnLevelLoading();
    virtual void OnLevelLoaded() = 0;
    virtual void OnCountDown() = 0;
    virtual void OnStart() = 0;
    virtual void OnFinish() = 0;
    virtual void ShowFinishUI() = 0;
    virtual void SetGameRewards() = 0;
    // The race is decided: experience and level-up, the win streak, the pay, the car's repair counter, the rate-us
    // counter, the save, the finish screen, and the fuel adverts a second later.
    virtual void FINISH();
    // Back in the menus: the reward sequence when there is something to show, else its end at once.
    virtual void GAME_OVER_REWARDS();
    // The player left the race: no experience and no pay.
    virtual void GAME_ABORTED();
    // Time runs at its normal pace again.
    static void FixTime();
    // Ends the current mode run and makes this mode current with its first race type, its last race forgotten.
    void BeginRun();
    // The fuel the tank holds at which the fuel advert is offered: half the tank, rounded half to even.
    static int FuelAdvertHalf(int fullCapacity);

    // Experience added after the race type's multiplier: the position bonus of a won race, set by the mode's
    // finish step.
    int positionBonusXP = 0;

private:
    // The race's experience: the player racer's and the race type's, times the type's multiplier.
    void AddRaceExperience();
    void CalculateLevelUp();
    // The packs of every level reached above the old one.
    void GrantLevelUps(int fromLevel, int toLevel);
    // The avatars that open at the levels newly reached show as new.
    static void HighlightReachedAvatars(int fromLevel, int toLevel);
    void SetUpgradeRepairStates();
    static void PrepareFuelAdverts();
    // The winning jingle or the losing one.
    bool FinishJinglePositive() const;
    void PlayFinishAudio();
    // The reward queue holds packs.
    static bool RewardsQueued();
    engine::Task<void> ShowInterstitialAdAsync();
    // A closed and a failed interstitial end alike.
    void AdvertEnded();
    void MODE_CREATED();
    void LEVEL_LOADING();
    void LEVEL_LOADED();
    void COUNT_DOWN();
    // Shows the head-start hint once, 0.7 s of real time after the countdown's start, then counts down.
    void ShowHeadStartHint();
    void START();
    void PODIUM();
    template <typename T> T* TypeAs() const;
    template <typename T> static bool CurrentTypeIs();

    bool isWinner = false;
    bool adShowing = false;
};

} // namespace Module::Core
