/*
 * Checks when ExhaustPops lets the exhaust fire, both as a rate over many random draws and frame
 * by frame. The first test gives each table row to FiringShare, which counts how often Fires
 * answers true for one fixed frame. The second keeps a single ExhaustPops alive across calls,
 * because the object carries the previous frame's throttle and a press counts as such only against
 * that memory.
 */
#include "presentation/car/ExhaustPops.h"

#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace presentation_test {
namespace {

using Module::Cars::ExhaustPops;
using Frame = ExhaustPops::Frame;

// The share of frames, out of many, that fire.
float FiringShare(const Frame& frame, bool pressedBefore) {
    // The fixed seed makes each run repeat the same draws. The generator sits outside the loop so
    // that successive tries get different numbers.
    engine::Random random(11);
    int fired = 0;
    constexpr int Tries = 4000;
    for (int i = 0; i < Tries; ++i) {
        // Fires stores the throttle it was given, so a reused object would see a press on the
        // first try and a held pedal afterwards.
        ExhaustPops pops;
        pops.gasPedalWasPressed = pressedBefore;
        fired += pops.Fires(frame, random) ? 1 : 0;
    }
    return static_cast<float>(fired) / Tries;
}

TEST(ExhaustPopsTest, APressFiresFourTimesInTenAShiftOrATurboEveryFrameAndReversingNever) {
    struct Row {
        std::string name;
        Frame frame;
        bool pressedBefore;
        float share;
    };
    const std::vector<Row> rows = {
        {"a press from rest", {true, false, false, false, true, false}, false, 0.4f},
        {"the throttle held", {true, false, false, false, true, false}, true, 0.0f},
        {"a gear shift", {true, false, true, false, false, false}, false, 1.0f},
        {"a running turbo", {true, false, false, true, true, false}, true, 1.0f},
        {"rolling backwards", {true, true, true, true, true, true}, false, 0.0f},
        {"before the start with the pop sound", {false, false, false, false, false, true}, false, 0.5f},
        {"before the start without it", {false, false, true, true, true, false}, false, 0.0f},
    };
    for (const Row& row : rows) {
        // With 4000 tries a share of 0.4 has a standard deviation of about 0.008, so 0.03 leaves
        // nearly four of them.
        EXPECT_NEAR(FiringShare(row.frame, row.pressedBefore), row.share, 0.03f) << row.name;
    }
}

TEST(ExhaustPopsTest, TheThrottleIsRememberedForTheNextFrame) {
    engine::Random random(5);
    ExhaustPops pops;
    pops.Fires({true, false, false, false, true, false}, random);
    EXPECT_TRUE(pops.gasPedalWasPressed);
    EXPECT_FALSE(pops.Fires({true, false, false, false, true, false}, random)) << "a held throttle pops no more";
    pops.Fires({true, false, false, false, false, false}, random);
    EXPECT_FALSE(pops.gasPedalWasPressed);
}

} // namespace
} // namespace presentation_test
