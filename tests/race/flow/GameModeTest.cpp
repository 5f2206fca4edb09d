/*
 * Follows the current game mode, a static pointer that each test sets to a counting mode on its
 * own stack. The mode ends through Delete, by going out of scope or through a request for a versus
 * mode, and each way must leave the pointer null.
 */
#include "race/flow/GameMode.h"
#include "race/flow/GameModeFactory.h"

#include <gtest/gtest.h>

namespace {

using Module::Core::GameMode;

class CountingMode : public GameMode {
public:
    void Reset() override { ++resets; }
    bool IsVSGameMode() const override { return true; }
    int resets = 0;
};

TEST(GameModeTest, DeleteResetsTheCurrentModeOnceAndLeavesNoneCurrent) {
    CountingMode mode;
    GameMode::current = &mode;
    EXPECT_TRUE(GameMode::IsVSMode());
    GameMode::Delete();
    // With no mode current any more, this call must not reach Reset again.
    GameMode::Delete();
    EXPECT_EQ(mode.resets, 1);
    EXPECT_EQ(GameMode::current, nullptr);
    EXPECT_FALSE(GameMode::IsVSMode());
    EXPECT_EQ(GameMode::GetPathRate(), 0.0f);
}

TEST(GameModeTest, AModeThatGoesAwayStopsBeingCurrent) {
    {
        CountingMode mode;
        GameMode::current = &mode;
    }
    EXPECT_EQ(GameMode::current, nullptr);
}

TEST(GameModeTest, WithoutTheGameModesNoVersusModeIsMadeAndTheCurrentOneEnds) {
    CountingMode mode;
    GameMode::current = &mode;
    EXPECT_EQ(Module::Core::GameModeFactory::Current().CreateVSMode(), nullptr);
    EXPECT_EQ(GameMode::current, nullptr);
    EXPECT_EQ(mode.resets, 1);
}

} // namespace
