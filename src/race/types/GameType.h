#pragma once

#include "cars/controller/FinishStyle.h"
#include "cars/controller/IntroMode.h"
#include "cars/race/Difficulty.h"
#include "cars/race/ManualRevStatus.h"
#include "data/records/CareerRaceData.h"
#include "foundation/Callback.h"
#include "race/types/RaceResult.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class UIOstrelLabel;

namespace Module::Core {

class ChapterVariant;
class ModeSceneObjects;
class Racer;
class RacerPlayer;
struct EventParticipant;

// The base of the race types: how one race runs and ends. One settings asset per race-type variant, reused race
// after race, so the runtime state is cleared between races (Reset, ClearResults). The current game mode calls it
// on each phase of the game manager.
class GameType {
public:
    virtual ~GameType() = default;

    // Settings of the asset.
    int id = 0;
    std::string sceneObjsTag;
    int trophy = 0;
    int minLaps = 1;
    int maxLaps = 1;
    bool netRequired = true;
    bool specialCareerRankTable = false;
    bool waitRivalsForFinish = false;
    bool ghostRivals = false;
    float timeoutLimit = 0.0f;
    float xpMultiplier = 1.0f;
    // Seconds of real time between the finish and the finish panel.
    float closeIngameUiDelay = 0.0f;
    Cars::IntroMode introMode = Cars::IntroMode::StartLine;
    Cars::FinishStyle finishStyle = Cars::FinishStyle::SlowDown;
    bool turboModuleEnabled = true;
    bool driftModuleEnabled = true;
    bool driftModuleIsStandart = true;
    bool hiSpeedModuleEnabled = true;
    bool speedBasedMotionBlur = false;

    // The race's runtime state.
    int targetLaps = 1;
    int targetScore = 0;
    ModeSceneObjects* sceneObjects = nullptr;
    // Null until the first racer is added; the player's racer is among them once the level loads.
    std::unique_ptr<std::vector<Racer*>> racers;
    const ChapterVariant* chapter = nullptr;
    bool isTutorialGame = false;
    int score = 0;
    int xp = 0;
    RaceResult raceResult = RaceResult::Draw;
    Racer* winner = nullptr;
    Callback<> OnAllRacersFinished;

    static RacerPlayer& Player();

    // The racers, the player's racer added when missing.
    std::vector<Racer*>& GetRacers();
    // Adds the racer unless it is in the list already.
    void AddRacer(Racer* racer);
    // 0 laps race one lap.
    void SetTargetLaps(int laps);
    // Finds the scene-object group tagged for this race type and activates it; false without one.
    bool ActivateSceneObjects();
    bool ManualRevStartEnabled() const { return introMode == Cars::IntroMode::StartLine && !isTutorialGame; }
    ManualRevStatus GetManualRevStatus() const { return manualRevStatus; }
    // Stored only when the manual-rev start is offered; passed to every racer either way.
    void SetManualRevStatus(ManualRevStatus status);

    virtual void SetRacers(const std::vector<EventParticipant>& participants) { (void)participants; }
    virtual float GetModeProgress() { return 0.0f; }
    virtual void SetWinData(RaceResult result, Difficulty difficulty) {
        (void)result;
        (void)difficulty;
    }
    virtual std::int16_t GetWinData() { return 0; }
    virtual std::uint8_t GetDifficultyData() { return 0; }
    // A 0 keeps the previous target.
    virtual void SetTargetScore(int value);
    virtual void LevelLoaded();
    virtual void LevelLoading();
    virtual ScoreType GetScoreType() = 0;
    virtual void ScoreToString(UIOstrelLabel& label) = 0;
    virtual bool IsHiScore() = 0;
    virtual void OnCreated() = 0;
    virtual void OnCountDown() = 0;
    virtual void OnStart() = 0;
    // Fixes score, xp and raceResult before the game mode reads them.
    virtual void OnFinish() = 0;
    virtual void ShowFinishUI() = 0;
    // The finish panel, after closeIngameUiDelay seconds of real time when that is above 0.
    virtual void OnFinishUI();
    virtual void LoadMenu() = 0;
    virtual void OnUpdate(float deltaTime) { (void)deltaTime; }
    virtual void OnSlowUpdate(float deltaTime) { (void)deltaTime; }
    virtual void OnGameAborted() {}
    virtual void Reset();
    virtual void ClearResults();

private:
    ManualRevStatus manualRevStatus = ManualRevStatus::Success;
};

} // namespace Module::Core
