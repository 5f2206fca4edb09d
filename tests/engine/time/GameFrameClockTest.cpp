#include "engine/time/GameFrameClock.h"

#include "engine/time/FrameLoop.h"
#include "engine/time/GameFrame.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"

#include <vector>

namespace {

using engine::GameFrameClock;
using engine::Time;

// The clock on a fake wall clock the test moves by hand.
class GameFrameClockTest : public testing_support::EngineTest {
protected:
    double now = 100.0;
    GameFrameClock clock{[this] { return now; }};
};

TEST_F(GameFrameClockTest, RunsTheWholeGameFramesTheWallClockTimeHoldsAndKeepsTheRest) {
    struct Case {
        int frameRate;
        double elapsed;
        int frames;
    };
    for (const Case& c : {Case{60, 0.010, 0}, Case{60, 0.010, 1}, Case{60, 0.050, 3}, Case{30, 0.040, 1},
                          Case{30, 0.030, 1}, Case{30, 0.0, 0}}) {
        Time::SetTargetFrameRate(c.frameRate);
        now += c.elapsed;
        EXPECT_EQ(clock.RunDueFrames(), c.frames) << c.frameRate << " fps, " << c.elapsed << " s";
    }
}

TEST_F(GameFrameClockTest, EveryFrameIsOneGameFrameLongAndDrawnAtItsEnd) {
    std::vector<float> lengths;
    int draws = 0;
    engine::FrameLoop::Subscribe(engine::FrameStage::Update, [&] { lengths.push_back(Time::UnscaledDeltaTime()); });
    engine::FrameLoop::Subscribe(engine::FrameStage::Render, [&] {
        ++draws;
        EXPECT_EQ(static_cast<int>(lengths.size()), draws) << "one drawing per frame";
    });
    // Uneven wall-clock frames, as a window's are: 0.101 s in all.
    for (const double elapsed : {0.013, 0.021, 0.017, 0.002, 0.031, 0.017}) {
        now += elapsed;
        clock.RunDueFrames();
    }
    ASSERT_EQ(lengths.size(), 6u);
    EXPECT_EQ(draws, 6);
    for (const float length : lengths) {
        EXPECT_EQ(length, engine::GameFrame::Seconds());
    }
    EXPECT_NEAR(clock.SecondsToNextFrame(), 7 * engine::GameFrame::Seconds() - 0.101, 1e-6);
}

TEST_F(GameFrameClockTest, AStallCatchesUpAFewFramesAndDropsTheRest) {
    now += 2.0;
    EXPECT_EQ(clock.RunDueFrames(), GameFrameClock::MaxCatchUpFrames);
    now += 0.001;
    EXPECT_EQ(clock.RunDueFrames(), 0);
}

TEST_F(GameFrameClockTest, ARestartForgetsTheTimeSpentPaused) {
    now += 0.010;
    clock.RunDueFrames();
    now += 5.0;
    clock.Restart();
    EXPECT_EQ(clock.RunDueFrames(), 0);
    EXPECT_DOUBLE_EQ(clock.SecondsToNextFrame(), engine::GameFrame::Seconds());
    now += engine::GameFrame::Seconds();
    EXPECT_EQ(clock.RunDueFrames(), 1);
}

} // namespace
