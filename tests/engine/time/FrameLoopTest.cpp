/*
 * Checks the order of stages within a frame, the number of fixed steps, the order of callbacks and
 * how exactly time adds up. Callbacks subscribed to the loop write names into a shared trace or
 * count their calls; the tests then run frames of a given length and compare. Time scale and fixed
 * step are set before the frames they apply to, since the loop turns scaled frame time into fixed
 * steps and carries the rest over.
 */
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

namespace {

using engine::FrameLoop;
using engine::FrameOrder;
using engine::FrameStage;
using engine::Time;

class FrameLoopTest : public testing_support::EngineTest {
protected:
    std::vector<std::string> trace;
    void Record(FrameStage stage, std::string name) {
        // The name is copied into the callback, which outlives this call, while the trace is
        // reached through the fixture.
        FrameLoop::Subscribe(stage, [this, name] { trace.push_back(name); });
    }
};

TEST_F(FrameLoopTest, StagesRunInOrderWithFixedStepsFromTheAccumulator) {
    // The subscriptions are out of stage order, so the expected trace can come only from the
    // stages themselves.
    Record(FrameStage::LateUpdate, "late");
    Record(FrameStage::Update, "update");
    Record(FrameStage::EndOfFrame, "end");
    Record(FrameStage::FixedUpdate, "fixed");
    Record(FrameStage::Physics, "physics");
    Record(FrameStage::EarlyUpdate, "early");
    Record(FrameStage::Tweens, "tweens");
    Record(FrameStage::Render, "render");

    FrameLoop::RunFrame(0.05f); // two fixed steps of 0.02, 0.01 carried over
    EXPECT_EQ(trace, (std::vector<std::string>{"early", "fixed", "physics", "fixed", "physics", "update", "tweens",
                                               "late", "render", "end"}));
    trace.clear();
    FrameLoop::RunFrame(0.01f); // the carried 0.01 completes one more step
    EXPECT_EQ(FrameLoop::FixedStepsLastFrame(), 1);
}

struct StepCase {
    float timeScale;
    float fixedStep;
    float frameTime;
    int frames;
    int expectedSteps;
    int tolerance = 0; // float accumulation may land one step short
};

class FixedStepTable : public FrameLoopTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedStepTable, CountsStepsUnderScaleAndStep) {
    const StepCase c = GetParam();
    Time::SetTimeScale(c.timeScale);
    Time::SetFixedDeltaTime(c.fixedStep);
    int steps = 0;
    FrameLoop::Subscribe(FrameStage::FixedUpdate, [&] { ++steps; });
    FrameLoop::RunFrames(c.frames, c.frameTime);
    // A tolerance of 0 makes this an exact comparison. Half speed gives 10 * 0.02 * 0.5 = 0.1 s,
    // which is 5 steps; the 5 s frame is cut to 0.333 s, which holds 16 whole steps.
    EXPECT_NEAR(steps, c.expectedSteps, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FixedStepTable,
    ::testing::Values(StepCase{1.0f, 0.02f, 0.02f, 10, 10},         // one step per frame
                      StepCase{0.5f, 0.02f, 0.02f, 10, 5},          // half speed
                      StepCase{0.0f, 0.02f, 0.02f, 10, 0},          // paused game
                      StepCase{1.0f, 0.02f, 0.0f, 10, 0},           // zero frame time
                      StepCase{0.06f, 0.0012f, 0.02f, 100, 100, 1}, // crash slow motion: one 0.0012 step a frame
                      StepCase{1.0f, 0.02f, 5.0f, 1, 16}));         // a long frame is capped at a third of a second

TEST_F(FrameLoopTest, CrashSlowMotionAndBackKeepsTimeConsistent) {
    Time::SetTimeScale(0.06f);
    Time::SetFixedDeltaTime(0.0012f);
    FrameLoop::RunFrames(50, 0.02f);
    EXPECT_NEAR(Time::GameTime(), 50 * 0.02 * 0.06, 1e-6);
    EXPECT_NEAR(Time::UnscaledTime(), 1.0, 1e-6);
    Time::SetTimeScale(1.0f);
    Time::SetFixedDeltaTime(0.02f);
    int steps = 0;
    // Subscribed after the slow motion, so the steps made there are not counted. Rounding in the
    // carried time may cost one step, hence 9 or 10.
    FrameLoop::Subscribe(FrameStage::FixedUpdate, [&] {
        ++steps;
        EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
    });
    FrameLoop::RunFrames(10, 0.02f);
    EXPECT_GE(steps, 9);
    EXPECT_LE(steps, 10);
}

TEST_F(FrameLoopTest, CallbacksOrderByPriorityAndJoinAfterTheRunningPass) {
    FrameLoop::Subscribe(FrameStage::Update, [&] { trace.push_back("normal"); });
    FrameLoop::Subscribe(
        FrameStage::Update,
        [&] {
            trace.push_back("first");
            // True in the first frame only: in the second, "joined" has already written when this
            // runs, so the size is 2 and nothing is subscribed again.
            if (trace.size() == 1) {
                FrameLoop::Subscribe(
                    FrameStage::Update, [&] { trace.push_back("joined"); }, FrameOrder::UiEvents);
            }
        },
        FrameOrder::PlayerLoop);
    FrameLoop::RunFrame(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "normal"}));
    trace.clear();
    FrameLoop::RunFrame(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"joined", "first", "normal"}));
}

TEST_F(FrameLoopTest, AFailingCallbackDoesNotStopTheFrame) {
    FrameLoop::Subscribe(FrameStage::Update, [] { throw std::runtime_error("boom"); });
    Record(FrameStage::Update, "after");
    FrameLoop::RunFrame(0.02f);
    EXPECT_EQ(trace, std::vector<std::string>{"after"});
}

TEST_F(FrameLoopTest, SameInputsGiveTheSameTimeBitForBit) {
    auto run = [] {
        // A fresh boot gives both runs the same starting time, and the scale is set after it.
        // Neither 0.73 nor 0.0167 is exact in binary, so rounding builds up and must do so
        // identically.
        engine::Engine::Shutdown();
        engine::Engine::Boot();
        Time::SetTimeScale(0.73f);
        FrameLoop::RunFrames(333, 0.0167f);
        return std::pair{Time::GameTime(), Time::FixedTime()};
    };
    EXPECT_EQ(run(), run());
}

} // namespace
