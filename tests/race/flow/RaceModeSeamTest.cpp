/*
 * Checks that the static pointer to the current race mode goes back to null however the mode ends:
 * by Delete, by destruction or by asking the factory for a versus mode. A counting mode shows that
 * Reset runs once.
 */
#include "race/flow/RaceModeSeam.h"
#include "race/services/GameModeFactory.h"

#include <gtest/gtest.h>

namespace {

using Module::Core::RaceModeSeam;

class CountingMode : public RaceModeSeam {
public:
    void Reset() override { ++resets; }
    bool IsVSGameMode() const override { return true; }
    int resets = 0;
};

TEST(RaceModeSeamTest, DeleteResetsTheCurrentModeOnceAndLeavesNoneCurrent) {
    CountingMode mode;
    RaceModeSeam::current = &mode;
    EXPECT_TRUE(RaceModeSeam::IsVSMode());
    RaceModeSeam::Delete();
    RaceModeSeam::Delete();
    EXPECT_EQ(mode.resets, 1);
    EXPECT_EQ(RaceModeSeam::current, nullptr);
    EXPECT_FALSE(RaceModeSeam::IsVSMode());
    EXPECT_EQ(RaceModeSeam::GetPathRate(), 0.0f);
}

TEST(RaceModeSeamTest, AModeThatGoesAwayStopsBeingCurrent) {
    {
        // The inner scope destroys the mode while it is still current and without Delete, so the
        // pointer would dangle if destruction did not clear it.
        CountingMode mode;
        RaceModeSeam::current = &mode;
    }
    EXPECT_EQ(RaceModeSeam::current, nullptr);
}

TEST(RaceModeSeamTest, WithoutTheGameModesNoVersusModeIsMadeAndTheCurrentOneEnds) {
    CountingMode mode;
    RaceModeSeam::current = &mode;
    EXPECT_EQ(Module::Core::GameModeFactory::Current().CreateVSMode(), nullptr);
    EXPECT_EQ(RaceModeSeam::current, nullptr);
    EXPECT_EQ(mode.resets, 1);
}

} // namespace
