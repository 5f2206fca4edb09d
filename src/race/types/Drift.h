#pragma once

#include "race/types/GameType.h"

#include <cstdint>
#include <vector>

namespace Module::Cars {
enum class DriftLevel : std::uint8_t;
}

namespace Module::Core {

enum class WinStateBasedOn : std::uint8_t { Stars = 0, Points = 1 };

// The drift race: the player drives alone through the track's drift segments; the points target is split over the
// segments by their weights, and the race is won on points or on three stars, as the race type says.
class Drift : public GameType {
public:
    static constexpr std::uint8_t winStars = 3;
    static constexpr float CountDownDelay = 1.4f;
    static constexpr float CoverClearSeconds = 0.3f;
    static constexpr float TutorialDelay = 5.0f;
    static constexpr float IngameMenuDelay = 1.0f;
    static constexpr float FinishPanelDelay = 1.5f;
    // The drift metric keeps a score between the track's target and this many points above it.
    static constexpr int MetricRange = 300;

    // Stars of this race, added by the drift HUD.
    std::uint8_t stars = 0;
    WinStateBasedOn winStateBasedOn = WinStateBasedOn::Stars;
    // Target points of each drift segment of the track; empty until a track with segments sets a target.
    std::vector<int> segmentPoints;

    // The drift race type of the current mode; null when it races another type.
    static Drift* Current();

    // Data: the race type's settings and "winStateBasedOn": "Stars" | "Points".
    bool Deserialize(const engine::Json& data) override;

    // A segment's target points; -1 for a segment without one.
    int GetSegmentPoint(int index) const;
    void OnDriftEnd(Cars::DriftLevel level);

    void SetTargetScore(int value) override;
    void OnCreated() override;
    void LevelLoading() override;
    void LevelLoaded() override;
    void OnCountDown() override;
    void OnStart() override;
    void OnFinish() override;
    void ShowFinishUI() override;
    void ScoreToString(UIOstrelLabel& label) override;
    ScoreType GetScoreType() override { return ScoreType::Drift; }
    void LoadMenu() override {}
    bool IsHiScore() override { return false; }
    void ClearResults() override;
    void Reset() override;

protected:
    const char* NameKey() const override { return "GameType.Drift"; }

private:
    void SaveDriftMetric();
};

} // namespace Module::Core
