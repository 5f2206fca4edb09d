#pragma once

#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tween/TweenRef.h"
#include "race/types/GameType.h"
#include "race/types/RivalRacers.h"

#include <string>

namespace Module::Core {

class IVSCarPath;
class RacerRival;

// The one-against-one race: the player against one rival over the target laps; the first to complete them wins.
// When the rival gets there first the player has a few seconds to finish too, or loses at once; a race the player
// finishes ends in slow motion. Before the race the rival is revealed on the garage stage; the first race of a new
// player is a versus race of fixed cars on a fixed track, opened by a cinematic and a controls lesson. Keeps the
// player car's versus win streaks per mode.
// Data: the race type's settings, "rankMusic" (the race music of rank races, by asset name) and "vsCarPathPrefab"
// (the reveal path's template).
class VS : public GameType {
public:
    static constexpr float PlaceInterval = 0.3f;
    static constexpr float AutoLoseSeconds = 3.0f;
    static constexpr float CounterDelay = 0.3f;
    static constexpr int IntroStartMs = 1000;
    static constexpr int IntroCompleteMs = 1500;
    static constexpr float LetterBoxDelay = 1.5f;
    static constexpr float SlowMotionScale = 0.1f;
    static constexpr float SlowMotionHold = 0.75f;
    static constexpr float SlowMotionRamp = 1.0f;
    static constexpr float CareerRevealWait = 2.0f;
    static constexpr float RevealWaitMin = 4.0f;
    static constexpr float RevealWaitMax = 7.0f;
    static constexpr int RivalComingSoundDelayMs = 500;

    std::string rankMusic;
    const engine::Prefab* vsCarPathPrefab = nullptr;
    // Made once from the template and reused; Reset destroys it.
    engine::Ref<IVSCarPath> vsCarPathInstance;
    RacerRival* Rival = nullptr;
    // The pending auto-loss timer.
    engine::TweenRef delayedGameOver;
    // The race ended by the auto-loss timer.
    bool autoLose = false;
    float playerProgress = 0.0f;
    float rivalProgress = 0.0f;
    // Seconds gathered towards the next place check.
    float time = 0.0f;

    bool Deserialize(const engine::Json& data) override;

    void OnCreated() override;
    void SetRacers(const std::vector<EventParticipant>& participants) override;
    void LevelLoaded() override;
    void OnCountDown() override;
    void OnStart() override;
    void OnUpdate(float deltaTime) override;
    void OnFinish() override;
    void ShowFinishUI() override;
    void LoadMenu() override;
    void OnGameAborted() override;
    void Reset() override;
    bool IsHiScore() override { return false; }
    std::int16_t GetWinData() override;
    std::uint8_t GetDifficultyData() override;
    void SetWinData(RaceResult result, Difficulty difficulty) override;
    void ScoreToString(UIOstrelLabel& label) override;
    ScoreType GetScoreType() override { return ScoreType::Rank; }

    void IntroComplete() override;
    void OnLapTrigger(Racer* racer);

    // The match presentation in the menu scene: the player's car on the stage in the versus look, the racers, the
    // track and the reveal path; the timed reveal runs on without being awaited.
    void ShowMatch();
    // The rival of a versus race started from a notification.
    void SetRival(const std::string& username);
    engine::Task<void> ShowVSAsync();

    // The tutorial race's steps, in their phases.
    void PrepareTutorial();
    void TutorialCinematicStarted();
    void TutorialStart();
    void OnTurboTutorialStateChanged(bool state);
    void ControlsTutorialComplete();

private:
    // A new rival in place of the one before.
    RacerRival& NewRival();
    void DestroyRivalCar();
    void SetTutorialSoundsPaused(bool paused);
    void StartSlowMotionEnding();
    // Reveals the rival's car on the path; false, with the reason logged, when it cannot.
    bool DriveRivalIn();

    RivalRacers rivals;
    float slowMotion = SlowMotionScale;
};

} // namespace Module::Core
