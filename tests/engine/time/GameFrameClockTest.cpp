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

TEST_F(GameFrameClockTest, RunsTheWholeGameFramesTheWallClockTimeHoldsAndKeepsTheRestAtEveryFrameRateOption) {
    struct Case {
        double elapsed;
        int frames;
    };
    for (const int option : {30, 60, 144}) {
        Time::SetTargetFrameRate(option);
        clock.Restart();
        for (const Case& c : {Case{0.010, 0}, Case{0.010, 1}, Case{0.050, 3}, Case{0.040, 2}, Case{0.0, 0}}) {
            now += c.elapsed;
            EXPECT_EQ(clock.RunDueFrames(), c.frames) << option << " fps, " << c.elapsed << " s";
        }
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

TEST_F(GameFrameClockTest, AboveTheGamesRateDrawingsBetweenFramesMoveTheBodiesOnBetweenTheirSteps) {
    std::vector<float> drawnFractions;
    GameFrameClock drawing{[this] { return now; },
                           [&] { drawnFractions.push_back(engine::FrameLoop::FixedStepFraction()); }};
    // A drawing is due every 1/144 s; the game frame stays 1/60 s, the fixed step 0.02 s.
    Time::SetTargetFrameRate(144);
    for (int i = 0; i < 2; ++i) {
        now += 0.007;
        EXPECT_EQ(drawing.RunDueFrames(), 0);
    }
    ASSERT_EQ(drawnFractions.size(), 2u);
    EXPECT_NEAR(drawnFractions[0], 0.35f, 1e-4f);
    EXPECT_NEAR(drawnFractions[1], 0.70f, 1e-4f);
    EXPECT_NEAR(drawing.SecondsToNextFrame(), engine::GameFrame::Seconds() - 0.014, 1e-9);
    // A game frame ran and was drawn at its end: the next drawing between frames waits its own interval.
    now += 0.007;
    EXPECT_EQ(drawing.RunDueFrames(), 1);
    now += 0.003;
    EXPECT_EQ(drawing.RunDueFrames(), 0);
    EXPECT_EQ(drawnFractions.size(), 2u);

    // At the game's own rate and below, frames are only drawn at their end.
    for (const int option : {60, 30}) {
        Time::SetTargetFrameRate(option);
        for (int i = 0; i < 4; ++i) {
            now += 0.007;
            drawing.RunDueFrames();
        }
        EXPECT_EQ(drawnFractions.size(), 2u) << option << " fps";
    }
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
