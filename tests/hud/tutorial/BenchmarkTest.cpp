/*
 * Checks how a Benchmark collects frame rates and turns their mean into a target of 30 or 60 in
 * the player's settings. Samples are either passed in by hand or gathered while frames run after a
 * phase change. The decision falls at the fourth low sample or else at the finish, and afterwards
 * the component and its object are gone.
 */
#include "hud/tutorial/Benchmark.h"

#include "cars/controller/CarTest.h"
#include "data/DataServices.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StaticState.h"
#include "engine/time/DrawnFrame.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <vector>

namespace hud_test {
namespace {

using Module::Core::Phase;
using Module::Tutorial::Benchmark;

class BenchmarkTest : public cars_test::CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        InstallDataServices();
        // Neither answer yet, so the probe's is seen.
        PlayerDB::Settings().targetFps = TargetFPS::Native;
        probe = engine::Ref<Benchmark>(&engine::SceneObject::Create("_Benchmark").AddComponent<Benchmark>());
    }

    void TearDown() override {
        CarTest::TearDown();
        // Static state is reset after the base has torn down its part, so that settings changed
        // here do not reach the next test.
        engine::StaticState::ResetAll();
    }

    bool ProbeGone() {
        // One frame is run first so that a pending destruction can take effect.
        RunFrames(1);
        return !probe && !engine::SceneObject::Find("_Benchmark");
    }

    engine::Ref<Benchmark> probe;
};

TEST_F(BenchmarkTest, TheSamplesMeanDecidesAndAFewLowOnesAreKept) {
    struct Case {
        std::vector<int> samples;
        std::vector<int> kept;
        int average;
        TargetFPS decided;
    };
    // In the first row 9 is dropped but 12 is kept, so the mean is 191 / 4 = 47.75, rounded to 48.
    // Halves go to the even number: 34.5 becomes 34 and gives 30, while 35.5 becomes 36 and gives
    // 60. No samples average to 0 and give 30.
    for (const Case& row :
         {Case{{58, 61, 12, 9, 60}, {58, 61, 12, 60}, 48, TargetFPS::FPS60},
          Case{{34, 35}, {34, 35}, 34, TargetFPS::FPS30}, Case{{35, 36}, {35, 36}, 36, TargetFPS::FPS60},
          Case{{}, {}, 0, TargetFPS::FPS30}, Case{{25, 25, 25, 40}, {25, 25, 25, 40}, 29, TargetFPS::FPS30}}) {
        // Each row gets a new component because samples accumulate in it.
        Benchmark& benchmark = engine::SceneObject::Create("Probe").AddComponent<Benchmark>();
        for (const int sample : row.samples) {
            benchmark.Sample(sample);
        }
        EXPECT_EQ(benchmark.frameTimes, row.kept);
        EXPECT_EQ(benchmark.Average(), row.average);
        EXPECT_EQ(benchmark.Decide(), row.decided);
    }
}

TEST_F(BenchmarkTest, TheFourthLowSampleStoresThirtyAtOnce) {
    // Sampling is opened by hand here, in place of a phase change.
    probe->canRun = true;
    for (int i = 0; i < 3; ++i) {
        probe->Sample(25);
    }
    EXPECT_EQ(probe->tooLow, 3);
    EXPECT_EQ(PlayerDB::Settings().targetFps, TargetFPS::Native);
    // The fourth low sample decides without waiting for the finish, and before it is stored.
    probe->Sample(25);
    EXPECT_EQ(PlayerDB::Settings().targetFps, TargetFPS::FPS30);
    EXPECT_EQ(probe->frameTimes.size(), 3u) << "the fourth is not stored";
    EXPECT_TRUE(ProbeGone());
}

TEST_F(BenchmarkTest, SixHundredSamplesStopTheSamplingAndTheFinishStillDecides) {
    probe->canRun = true;
    for (int i = 0; i < Benchmark::MaximumSamples; ++i) {
        probe->Sample(50);
    }
    EXPECT_FALSE(probe->canRun);
    gameManager.SetPhase(Phase::FINISH);
    // Reaching the maximum only closes sampling; the mean of 50 is turned into a target by the
    // finish.
    EXPECT_EQ(PlayerDB::Settings().targetFps, TargetFPS::FPS60);
    EXPECT_TRUE(ProbeGone());
}

TEST_F(BenchmarkTest, NoSampleByTheFinishGivesThirty) {
    gameManager.SetPhase(Phase::FINISH);
    EXPECT_EQ(PlayerDB::Settings().targetFps, TargetFPS::FPS30);
    EXPECT_TRUE(ProbeGone());
}

TEST_F(BenchmarkTest, TheFilmAndTheRaceAreSampledTwiceASecondButNotTheLessonNorASlowedGame) {
    // The currentFps of 60 expected further down rests on this target.
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    gameManager.SetPhase(Phase::TUTORIAL_CINEMATIC_STARTED);
    RunSeconds(3.9f);
    EXPECT_TRUE(probe->frameTimes.empty()) << "the first 4 s are not sampled";
    RunSeconds(2.1f);
    // Due every 0.5 s from the film's start: caught up at once after the wait.
    EXPECT_NEAR(static_cast<double>(probe->frameTimes.size()), 12.0, 1.0);
    EXPECT_EQ(probe->currentFps, 60) << "headless, a drawn frame is the game frame";
    const std::size_t filmed = probe->frameTimes.size();
    gameManager.SetPhase(Phase::CONTROLS_TUTORIAL_START);
    RunSeconds(5.0f);
    EXPECT_EQ(probe->frameTimes.size(), filmed);
    gameManager.SetPhase(Phase::START);
    RunSeconds(0.9f);
    EXPECT_EQ(probe->frameTimes.size(), filmed);
    // These 0.2 s cross the end of a one-second wait after the start. Samples fell due all through
    // the lesson, so the frames left after the wait take one each.
    RunSeconds(0.2f);
    EXPECT_GE(probe->frameTimes.size(), filmed + 5) << "every frame samples until the period caught up";
    const std::size_t sampled = probe->frameTimes.size();
    engine::Time::SetTimeScale(0.5f);
    RunSeconds(2.0f);
    EXPECT_EQ(probe->frameTimes.size(), sampled) << "a slowed game says nothing of the device";
    engine::Time::SetTimeScale(1.0f);
    // A window that reports a drawn frame of no length gives no sample.
    engine::DrawnFrame::Presented(10.0);
    engine::DrawnFrame::Presented(10.0);
    EXPECT_EQ(engine::DrawnFrame::Seconds(), 0.0f);
    RunSeconds(2.0f);
    EXPECT_EQ(probe->frameTimes.size(), sampled);
    // 0.04 s between presents is 25 frames a second.
    engine::DrawnFrame::Presented(10.04);
    EXPECT_FLOAT_EQ(engine::DrawnFrame::Seconds(), 0.04f);
    RunSeconds(1.0f);
    EXPECT_EQ(probe->currentFps, 25) << "a window's frame is its wall-clock time between presents";
    gameManager.SetPhase(Phase::FINISH);
    // The last second adds too few samples of 25 to reach the fourth low one, so the probe is
    // still there at the finish and the many samples of 60 carry the mean.
    EXPECT_EQ(PlayerDB::Settings().targetFps, TargetFPS::FPS60);
    EXPECT_TRUE(ProbeGone());
}

} // namespace
} // namespace hud_test
