#pragma once

#include "cars/controller/FinishStyle.h"
#include "cars/controller/IntroMode.h"
#include "cars/race/Difficulty.h"
#include "cars/race/GamePhase.h"
#include "cars/race/ManualRevStatus.h"
#include "data/records/ScoreType.h"
#include "engine/core/Object.h"
#include "engine/resources/Asset.h"
#include "foundation/Callback.h"
#include "race/types/CameraFollowStyle.h"
#include "race/types/RaceResult.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class UIOstrelLabel;
struct EventParticipant;

namespace engine {
class Prefab;
class TweenRef;
} // namespace engine

namespace Module::Chapters {
class ChapterVariant;
}

namespace Module::Core {

class ModeSceneObjects;
class Racer;
class RacerPlayer;
struct SpawnPlace;

// The base of the race types: how one race runs and ends. One settings asset per race-type variant, reused race
// after race, so the runtime state is cleared between races (Reset, ClearResults). The current game mode calls it
// on each phase of the game manager.
// Data: the settings below by their names; the templates by asset name; the styles by their enum names.
class GameType : public engine::Asset {
public:
    bool Deserialize(const engine::Json& data) override;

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
    // The explanation overlay, instantiated under the menu root; none without one. Held, as the panels below are.
    engine::Ref<const engine::Prefab> tutorialPrefabUI;
    // Seconds of real time between the finish and the finish panel.
    float closeIngameUiDelay = 0.0f;
    // The HUD and finish panels the in-race menus instantiate. They are held, so the level load's unloading of
    // unused assets leaves them for the menus made after it.
    engine::Ref<const engine::Prefab> ingameMenu;
    engine::Ref<const engine::Prefab> ingameMenu_iPhone;
    engine::Ref<const engine::Prefab> finishMenu;
    CameraFollowStyle cameraFollowStyle = CameraFollowStyle::Rally;
    Cars::IntroMode introMode = Cars::IntroMode::StartLine;
    Cars::FinishStyle finishStyle = Cars::FinishStyle::SlowDown;
    bool turboModuleEnabled = true;
    bool driftModuleEnabled = true;
    bool driftModuleIsStandart = true;
    bool hiSpeedModuleEnabled = true;
    bool speedBasedMotionBlur = false;
    // The race's music clip and its mixer group, by name.
    std::string music;
    std::string audioMixer;

    // The race's runtime state.
    int targetLaps = 1;
    int targetScore = 0;
    // Lives in the track scene and goes with it.
    engine::Ref<ModeSceneObjects> sceneObjects;
    // Null until the first racer is added; the player's racer is among them once the level loads.
    std::unique_ptr<std::vector<Racer*>> racers;
    const Chapters::ChapterVariant* chapter = nullptr;
    bool isTutorialGame = false;
    int score = 0;
    int xp = 0;
    RaceResult raceResult = RaceResult::Draw;
    Racer* winner = nullptr;
    Callback<> OnAllRacersFinished;

    static RacerPlayer& Player();
    // The localized name of the race type; the versus title for none.
    static std::string GetName(const GameType* type);
    const engine::Prefab* GetIngameMenu() const;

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

protected:
    // Seconds of real time of the shared steps.
    static constexpr float HeadStartCoverSeconds = 0.25f;
    static constexpr float HeadStartCoverDelay = 0.3f;
    static constexpr float LetterBoxHideSeconds = 0.18f;
    static constexpr float LetterBoxOpenSeconds = 0.8f;
    static constexpr float LetterBoxOpenDelay = 1.0f;
    static constexpr float StartCounterDelay = 0.5f;
    static constexpr float TransitionCoverSeconds = 0.4f;
    static constexpr float TransitionCoverDelay = 0.4f;
    static constexpr float TransitionCameraDelay = 0.3f;

    // The localization key of the race type's name.
    virtual const char* NameKey() const { return "Versus.Title"; }
    // The player's racer on a spawn point drawn from the scene objects; without one the car starts where the scene
    // has its origin, so the race still runs.
    void PreparePlayerOnSpawnpoint();
    // A spawn point drawn from the scene objects; the scene's origin without one.
    SpawnPlace DrawSpawnPlace();
    // At level load: the explanation overlay when the race type's tutorial condition holds and it has one, else the
    // letter boxes open partly.
    void TutorialOrLetterbox(bool tutorialCondition, float letterBoxDelay = LetterBoxOpenDelay);
    // Instantiates the explanation overlay under the menu root; false without a template.
    bool CreateTutorialOverlay();
    // Listens once to the end of the player car's intro drive, with IntroComplete.
    void ListenIntroComplete();
    void StopListeningIntroComplete();
    // The intro drive ended: the explanation overlay starts when it exists, else the counter half a second later
    // while the level is still loaded.
    virtual void IntroComplete();
    // Before the countdown: the head-start explanation and the player's camera angle decide how the screen clears.
    void StartCounter();
    // Before the countdown of the races against rivals: the screen clears through the transition's cover; once the
    // head-start explanation was seen, the camera turns under the cover before the countdown.
    void TransitionCountdown();
    // The intro drive ended: the explanation overlay starts when it exists, else the transition countdown.
    void TutorialOrTransitionCountdown();
    // The counter's end: the player's car sounds again.
    static void ResumePlayerSound();
    // The game manager exists and is in the phase.
    static bool PhaseIs(Phase phase);
    // Enters FINISH while the race is still running.
    static void FinishWhileRacing();
    // The current mode's lowest winning rank; 1 without a mode.
    static int MinWinRank();
    // Kills the tween when it is still pending.
    static void KillPending(const engine::TweenRef& tween);
    // Pauses or resumes the car sounds of every racer but the player.
    void SetRivalSoundsPaused(bool paused);
    // Ranks the racers from 1 in list order and marks those below the mode's minimum winning rank eliminated; with
    // forceFinish every racer still driving is ended by endRace. Once all had finished or were ended, the pending
    // timeout goes and OnAllRacersFinished runs, once.
    void RankRacers(bool forceFinish, void (*endRace)(Racer&), const engine::TweenRef& timeout);

private:
    // Readies each racer's car for a new scene.
    static void ClearRacers(const std::vector<Racer*>& list);

    ManualRevStatus manualRevStatus = ManualRevStatus::Success;
};

} // namespace Module::Core
