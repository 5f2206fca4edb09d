#pragma once

#include "race/types/GameType.h"

#include <cstdint>

namespace Module::Core {

class Racer;

// The lap time trial: the player drives the target laps alone and the best lap counts, against three star
// thresholds from the target lap: the target for three stars, a second more for two, two seconds more for one.
// Only three stars win; the experience falls with the stars.
class TimeTrial : public GameType {
public:
    static constexpr float CounterDelay = 0.3f;
    static constexpr int IntroCompleteDelayMs = 500;
    static constexpr float FinishPanelCloseDelay = 1.0f;
    // Shares of the three-star experience for two, one and no stars.
    static constexpr float TwoStarsXPFactor = 0.8f;
    static constexpr float OneStarXPFactor = 0.6f;
    static constexpr float NoStarXPFactor = 0.4f;

    std::uint8_t stars = 0;
    // Best-lap times of the thresholds, seconds.
    float score3Stars = 0.0f;
    float score2Stars = 0.0f;
    float score1Star = 0.0f;

    // The thresholds follow the argument, also a 0 that keeps the target.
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

    void OnLapTrigger(Racer* racer);

protected:
    const char* NameKey() const override { return "GameType.TimeTrial"; }

private:
    void RateBestLap(float bestLap);
};

} // namespace Module::Core
