#pragma once

#include "engine/tween/TweenRef.h"
#include "race/types/GameType.h"
#include "race/types/RivalRacers.h"

#include <string>

namespace Module::Core {

// The multi-lap race against a field of rivals, who may race as ghosts. The player's place is estimated from track
// progress while the race runs; each racer that completes the laps re-ranks the field (finished racers first, then
// by race time, then by progress). The player's last lap judges the race against the mode's minimum winning rank;
// rivals still driving get a last stretch of time before they are made to finish. Keeps the player car's endurance
// win streaks.
// Data: the race type's settings and "ghostPrefab" (the ghost car template of ghost races).
class Endurance : public GameType {
public:
    static constexpr float PlaceInterval = 0.3f;
    static constexpr float RivalsTimeout = 10.0f;
    static constexpr float CounterDelay = 0.3f;
    static constexpr int PlayerIntroStartMs = 1000;
    static constexpr int PlayerIntroCompleteMs = 1500;

    // The ghost car template of ghost races, by asset name.
    std::string ghostPrefab;
    // The pending timeout that makes the remaining racers finish.
    engine::TweenRef delayedGameOver;
    // Racers that completed the target laps in this race.
    int finishedRacers = 0;
    // Seconds gathered towards the next place estimate.
    float t = 0.0f;
    // The player's track progress at the last place estimate.
    float playerProgress = 0.0f;

    bool Deserialize(const engine::Json& data) override;

    void OnCreated() override;
    void SetRacers(const std::vector<EventParticipant>& participants) override;
    void LevelLoading() override;
    void LevelLoaded() override;
    void OnCountDown() override;
    void OnStart() override;
    void OnUpdate(float deltaTime) override;
    void OnFinish() override;
    void ShowFinishUI() override;
    bool IsHiScore() override { return false; }
    void Reset() override;
    void LoadMenu() override {}
    std::int16_t GetWinData() override;
    std::uint8_t GetDifficultyData() override;
    void SetWinData(RaceResult result, Difficulty difficulty) override;
    void ScoreToString(UIOstrelLabel& label) override { (void)label; }
    ScoreType GetScoreType() override { return ScoreType::Rank; }

    void IntroComplete() override;
    void OnLapTrigger(Racer* racer);
    void SortRacers(bool forceFinish);

protected:
    const char* NameKey() const override { return "GameType.Endurance"; }

private:
    bool TutorialCondition() const;
    void EstimatePlayerPlace();
    void OnPlayerFinished();

    RivalRacers rivals;
};

} // namespace Module::Core
