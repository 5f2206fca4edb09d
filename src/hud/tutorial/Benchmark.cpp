/*
 * Probes the drawn frame rate during the tutorial film and the race and turns it into the player's
 * 30 or 60 option. Game phases open and close the sampling window through canRun, and OnUpdate
 * feeds Sample at most once a frame while it is open. Sample can settle on 30 early; otherwise the
 * finish decides from the average. Both ways end in Store, which also removes the probe's object.
 */
#include "hud/tutorial/Benchmark.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/time/DrawnFrame.h"
#include "engine/time/Time.h"
#include "foundation/utils/DebugUtil.h"
#include "race/flow/GameManager.h"

#include <cmath>
#include <numeric>
#include <string>

namespace Module::Tutorial {

void Benchmark::OnEnable() {
    PlayerLoopMono::OnEnable();
    engine::Time::SetTargetFrameRate(engine::Time::DefaultTargetFrameRate);
    Core::GameManager::OnGamePhaseChanged.Add(this, &Benchmark::OnGamePhaseChanged);
}

void Benchmark::OnDisable() {
    PlayerLoopMono::OnDisable();
    Core::GameManager::OnGamePhaseChanged.Remove(this, &Benchmark::OnGamePhaseChanged);
}

void Benchmark::OnGamePhaseChanged(Core::Phase phase) {
    switch (phase) {
    case Core::Phase::TUTORIAL_CINEMATIC_STARTED:
        fpsNextPeriod = static_cast<float>(engine::Time::RealtimeSinceStartup());
        RunAfter(FilmDelayMs).Forget();
        break;
    case Core::Phase::CONTROLS_TUTORIAL_START:
        canRun = false;
        break;
    case Core::Phase::START:
        RunAfter(StartDelayMs).Forget();
        break;
    case Core::Phase::FINISH:
        Finish();
        break;
    default:
        break;
    }
}

engine::Task<void> Benchmark::RunAfter(int milliseconds) {
    try {
        co_await engine::DelayMs(milliseconds, engine::DelayType::Unscaled, GetCancellationTokenOnDestroy());
        canRun = true;
    } catch (const engine::OperationCanceledException&) {
    }
}

void Benchmark::OnUpdate() {
    // A time scale under 1 means a pause or slow motion, whose frames are left out.
    if (!canRun || engine::Time::TimeScale() < 1.0f) {
        return;
    }
    if (engine::Time::RealtimeSinceStartup() <= fpsNextPeriod) {
        return;
    }
    // Steps from the old deadline, not from now, so a late frame does not push later samples back.
    fpsNextPeriod += fpsMeasurePeriod;
    const float milliseconds = engine::DrawnFrame::Seconds() * 1000.0f;
    // A frame of no length says nothing of the device.
    if (!(milliseconds > 0.0f)) {
        return;
    }
    // For example, a frame of 20 ms gives 1 / 20 * 1000 = 50.
    Sample(static_cast<int>(std::nearbyint(1.0f / milliseconds * 1000.0f)));
}

void Benchmark::Sample(int fps) {
    currentFps = fps;
    if (fps < MinimumSample) {
        return;
    }
    // Low samples add up over the whole run and need not follow one another. Samples of 10 to 30
    // count; the first three also enter the average.
    if (fps <= LowSample && ++tooLow == LowSamplesForThirty) {
        canRun = false;
        Store(TargetFPS::FPS30);
        return;
    }
    frameTimes.push_back(fps);
    // At two samples a second, 600 last five minutes.
    if (frameTimes.size() >= MaximumSamples) {
        canRun = false;
    }
}

int Benchmark::Average() const {
    if (frameTimes.empty()) {
        return 0;
    }
    const float sum = static_cast<float>(std::accumulate(frameTimes.begin(), frameTimes.end(), 0));
    return static_cast<int>(std::nearbyint(sum / static_cast<float>(frameTimes.size())));
}

TargetFPS Benchmark::Decide() const {
    // An average of 34 gives 30 and 35 gives 60; without samples the average is 0, which gives 30.
    return Average() >= SixtyFromAverage ? TargetFPS::FPS60 : TargetFPS::FPS30;
}

void Benchmark::Finish() {
    canRun = false;
    OstrelLib::Utils::DebugUtil::Log("Detected Average FPS: " + std::to_string(Average()));
    Store(Decide());
}

void Benchmark::Store(TargetFPS fps) {
    PlayerDB::Settings().SetTargetFPS(fps);
    engine::Destroy(&GetSceneObject());
}

} // namespace Module::Tutorial
