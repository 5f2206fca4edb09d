#pragma once

#include "race/types/GameType.h"

#include <vector>

namespace Module::Core {

class CheckpointTrigger;

// The stage rally: the player drives alone through the track's checkpoints against a target split at each, taken
// from the track's time table for the car's speed profile; the race is won when the time at the last checkpoint is
// at most the sum of the splits.
class Championship : public GameType {
public:
    static constexpr float CounterDelay = 0.3f;
    static constexpr int IntroCompleteDelayMs = 500;
    // Experience per profile level, tenths: a win and a loss.
    static constexpr float WinXPFactor = 100.0f;
    static constexpr float LossXPFactor = 50.0f;
    // The time metric keeps a finish within this many milliseconds of the track's target.
    static constexpr int MetricRange = 5000;

    // Target split of each checkpoint, seconds, by checkpoint index.
    std::vector<float> checkpointTimes;
    // The player's race time at the last checkpoint passed, seconds.
    float totalTime = 0.0f;

    // The argument is not used: the splits and their sum come from the track.
    void SetTargetScore(int value) override;
    void LevelLoaded() override;
    ScoreType GetScoreType() override { return ScoreType::Time; }
    void ScoreToString(UIOstrelLabel& label) override;
    bool IsHiScore() override { return false; }
    void OnCreated() override;
    void OnCountDown() override;
    void OnStart() override;
    void OnFinish() override;
    void ShowFinishUI() override;
    void LoadMenu() override {}
    void Reset() override;
    void ClearResults() override;

    void OnCheckpointTrigger(CheckpointTrigger* trigger);

protected:
    const char* NameKey() const override { return "GameType.Championship"; }

private:
    void SaveTimeMetric();
};

} // namespace Module::Core
