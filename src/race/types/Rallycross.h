#pragma once

#include "engine/tween/TweenRef.h"
#include "race/types/GameType.h"
#include "race/types/RivalRacers.h"

namespace Module::Core {

// The lap race against rivals on a circuit with a joker lap, whose skipping costs a time penalty. While it runs the
// racers are re-ranked by track progress; the player's last crossing of the line ranks the race by race time and
// judges it against the mode's minimum winning rank, and rivals still driving get a last stretch of time before
// they are made to finish. Keeps the player car's rallycross win streaks.
class Rallycross : public GameType {
public:
    static constexpr float RankingInterval = 0.4f;
    static constexpr float FinishDelay = 0.3f;
    static constexpr float RivalsTimeout = 10.0f;
    static constexpr float CounterDelay = 0.3f;
    static constexpr int PlayerIntroStartMs = 1000;
    static constexpr int PlayerIntroCompleteMs = 1500;

    // The pending timeout that makes the remaining racers finish.
    engine::TweenRef delayedGameOver;
    // Racers whose finish was reported in this race, the player's included.
    int finishedRacers = 0;
    // Seconds gathered towards the next re-ranking.
    float t = 0.0f;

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
    ScoreType GetScoreType() override { return ScoreType::Time; }

    void IntroComplete() override;
    void OnLapTrigger(Racer* racer);
    void DelayedFinish();
    void SortRacers(bool forceFinish);

protected:
    const char* NameKey() const override { return "GameType.Rallycross"; }

private:
    bool TutorialCondition() const;
    void ReRankByProgress();

    RivalRacers rivals;
};

} // namespace Module::Core
