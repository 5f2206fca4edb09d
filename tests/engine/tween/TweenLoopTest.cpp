/*
 * Runs tweens through the engine's own frame loop instead of stepping the manager by hand, to
 * check which clock feeds each update type and what a shutdown does to a running tween. The
 * setters capture locals by reference, so a write after the shutdown would show in the checked
 * value.
 */
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "support/EngineTest.h"

namespace {

class TweenLoopTest : public testing_support::EngineTest {};

struct LoopCase {
    engine::UpdateType updateType;
    float timeScale;
    float expectedAfterFiveFrames; // a 0.2 s linear tween from 0 to 1, at 0.02 s a frame
};

class TweenClockTable : public TweenLoopTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenClockTable, TheLoopAdvancesEachUpdateTypeByItsClock) {
    const LoopCase c = GetParam();
    engine::Time::SetTimeScale(c.timeScale);
    float value = 0;
    engine::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.2f)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(c.updateType);
    RunFrames(5, 0.02f);
    EXPECT_NEAR(value, c.expectedAfterFiveFrames, 1e-4);
}

// Five frames give 0.1 s, half of the 0.2 s tween, hence 0.5. Fixed at half scale has 0.05 s to
// spend but expects 0.2, or 0.04 s, as fixed time passes in whole steps.
INSTANTIATE_TEST_SUITE_P(Clocks, TweenClockTable,
                         ::testing::Values(LoopCase{engine::UpdateType::Normal, 1.0f, 0.5f},
                                           LoopCase{engine::UpdateType::Normal, 0.0f, 0.0f}, // paused game
                                           LoopCase{engine::UpdateType::Unscaled, 0.0f, 0.5f},
                                           LoopCase{engine::UpdateType::Fixed, 1.0f, 0.5f},
                                           LoopCase{engine::UpdateType::Fixed, 0.5f, 0.2f}));

TEST_F(TweenLoopTest, ShutdownKillsLiveTweens) {
    float value = 0;
    engine::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    RunFrames(1);
    engine::Engine::Shutdown();
    engine::Engine::Boot();
    RunFrames(50);
    // The bound leaves room for the one frame run before the shutdown.
    EXPECT_LT(value, 0.1f);
}

} // namespace
