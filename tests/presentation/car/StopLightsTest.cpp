#include "presentation/car/StopLights.h"

#include "engine/time/GameFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace presentation_test {
namespace {

using Module::Cars::StopLights;

const float Frame = engine::GameFrame::Seconds();

TEST(StopLightsTest, TheBrakeFlagIsSampledEveryTenthOfASecondWhileRacingAndEveryCallInReplays) {
    struct Row {
        std::string name;
        bool gated;
        // Frames braking from the start, then released.
        int brakingFrames;
        bool lit;
    };
    const std::vector<Row> rows = {
        {"a tap between two samples is missed", true, 3, false},
        {"a press through a sample lights", true, 8, true},
        {"a replay sees every frame", false, 3, true},
    };
    for (const Row& row : rows) {
        StopLights lights;
        // The first sample falls on the first frame; the press starts just after it.
        double time = 0.001;
        lights.Update(false, row.gated, time, Frame, 0.0f);
        bool lit = false;
        for (int frame = 1; frame <= row.brakingFrames; ++frame) {
            time += Frame;
            lit = lights.Update(true, row.gated, time, Frame, lights.lerpedStopValue).show || lit;
        }
        EXPECT_EQ(lit, row.lit) << row.name;
    }
}

TEST(StopLightsTest, TheGlowEasesByTenTimesTheFrameTimeAndTheLampsHideBelowATenth) {
    StopLights lights;
    float shown = 0.0f;
    StopLights::Step step = lights.Update(true, false, 0.0, Frame, shown);
    EXPECT_TRUE(step.show);
    ASSERT_TRUE(step.write);
    EXPECT_FLOAT_EQ(step.glow, 10.0f * Frame);
    shown = step.glow;
    for (int frame = 0; frame < 120; ++frame) {
        step = lights.Update(true, false, 0.0, Frame, shown);
        shown = step.write ? step.glow : shown;
    }
    EXPECT_NEAR(shown, 1.0f, 1e-4f);

    // Released: the glow fades and, once below 0.1, the projection hides; the material keeps its last value.
    int hiddenAt = -1;
    for (int frame = 0; frame < 60 && hiddenAt < 0; ++frame) {
        step = lights.Update(false, false, 0.0, Frame, shown);
        shown = step.write ? step.glow : shown;
        hiddenAt = step.hide ? frame : -1;
    }
    ASSERT_GE(hiddenAt, 0);
    EXPECT_LT(shown, 0.1f);
    EXPECT_GT(shown, 0.0f) << "the material keeps its last glow";
    EXPECT_EQ(lights.lerpedStopValue, 0.0f);
    EXPECT_FALSE(lights.Update(false, false, 0.0, Frame, shown).hide) << "hidden once";
    // A clamp: a frame of 0.1 s or more jumps straight to the target.
    EXPECT_FLOAT_EQ(lights.Update(true, false, 0.0, 0.2f, 0.0f).glow, 1.0f);
}

} // namespace
} // namespace presentation_test
