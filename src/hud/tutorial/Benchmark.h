#pragma once

#include "cars/race/GamePhase.h"
#include "data/settings/DefaultOptions.h"
#include "engine/tasks/Task.h"
#include "foundation/playerloop/PlayerLoopMono.h"

#include <vector>

namespace Module::Tutorial {

// The first race's frame-rate probe: samples the drawn frame rate twice a second during the film and the race, and
// stores 30 or 60 frames per second as the player's option, at the finish or at once on the fourth low sample; then
// its object goes.
class Benchmark : public OstrelLib::PlayerLoop::PlayerLoopMono, public OstrelLib::PlayerLoop::IUpdate {
public:
    static constexpr const char* TypeName = "Benchmark";
    static constexpr float fpsMeasurePeriod = 0.5f;
    // Real seconds from the film's start, and from the race's, until sampling.
    static constexpr int FilmDelayMs = 4000;
    static constexpr int StartDelayMs = 1000;
    static constexpr int MinimumSample = 10;
    static constexpr int LowSample = 30;
    static constexpr int LowSamplesForThirty = 4;
    static constexpr int MaximumSamples = 600;
    // The average at or above which the device gets 60 frames per second.
    static constexpr int SixtyFromAverage = 35;

    std::vector<int> frameTimes;
    bool canRun = false;
    float fpsNextPeriod = 0.0f;
    int currentFps = 0;
    int tooLow = 0;

    void OnUpdate() override;
    // One sample of the frame rate, as each due frame takes it.
    void Sample(int fps);
    // The samples' mean, rounded half to even; 0 without samples.
    int Average() const;
    // The option the samples so far give.
    TargetFPS Decide() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGamePhaseChanged(Core::Phase phase);
    engine::Task<void> RunAfter(int milliseconds);
    void Finish();
    // Stores the option and removes the probe.
    void Store(TargetFPS fps);
};

} // namespace Module::Tutorial
