/*
 * Pins the experience curve in both directions, the share of a level already earned, and the
 * defaults read from JSON and from the shipped asset. The curve and progress tests call static
 * functions and need no engine; the asset test runs on EngineTest before it asks for the shared
 * instance.
 */
#include "data/settings/DefaultSettings.h"
#include "engine/core/Json.h"
#include "support/EngineTest.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using testing_support::EngineTest;

struct LevelCase {
    std::int64_t xp;
    std::int32_t level;
};

TEST(DefaultSettings, LevelsFollowTheExperienceCurve) {
    // Thresholds are tested from both sides, such as 5387 and 5388. Negative experience stays at
    // level 1, and huge amounts stop at 999, up to the largest 64-bit value.
    const std::vector<LevelCase> cases = {
        {0, 1},
        {1999, 1},
        {2000, 2},
        {5387, 2},
        {5388, 3},
        {-50, 1},
        {1'000'000, 78},
        {std::int64_t{1} << 40, 999},
        {std::numeric_limits<std::int64_t>::max(), 999},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.xp));
        EXPECT_EQ(DefaultSettings::CalculateLevel(c.xp), c.level);
    }
}

TEST(DefaultSettings, ThresholdsStartLevelTwoAtTwoThousand) {
    EXPECT_EQ(DefaultSettings::GetXpRamp(-3), 0);
    EXPECT_EQ(DefaultSettings::GetXpRamp(0), 0);
    EXPECT_EQ(DefaultSettings::GetXpRamp(1), 0);
    EXPECT_EQ(DefaultSettings::GetXpRamp(2), 2000);
    EXPECT_EQ(DefaultSettings::Level2XP(3), 5388);
    // Each level starts where the level maths puts it.
    for (std::int32_t level = 2; level < 999; level += 97) {
        SCOPED_TRACE(level);
        // A threshold must give its own level and one point less the level before, so a rounding
        // slip either way shows.
        EXPECT_EQ(DefaultSettings::CalculateLevel(DefaultSettings::GetXpRamp(level)), level);
        EXPECT_EQ(DefaultSettings::CalculateLevel(DefaultSettings::GetXpRamp(level) - 1), level - 1);
    }
}

TEST(DefaultSettings, ProgressWithinTheLevel) {
    EXPECT_FLOAT_EQ(DefaultSettings::ComputeXpProgress(1, 0), 0.0f);
    // Level 1 spans 0 to 2000 points, so 1000 is half of it.
    EXPECT_FLOAT_EQ(DefaultSettings::ComputeXpProgress(1, 1000), 0.5f);
    EXPECT_FLOAT_EQ(DefaultSettings::ComputeXpProgress(0, 1000), 0.5f); // level 0 counts as 1
    EXPECT_FLOAT_EQ(DefaultSettings::ComputeXpProgress(2, 2000), 0.0f);
    // Level 2 spans 5388 - 2000 = 3388 points, of which 3000 are earned, about 0.885.
    EXPECT_NEAR(DefaultSettings::ComputeXpProgress(2, 5000), (5000.0f - 2000.0f) / 3388.0f, 1e-6f);
    EXPECT_FLOAT_EQ(DefaultSettings::ComputeXpProgress(-2, 100), 0.0f); // no span below level 1
}

TEST(DefaultSettings, DevelopmentModeIsASettingOffByDefault) {
    DefaultSettings settings;
    EXPECT_FALSE(settings.IsDevelopmentMode());
    settings.Deserialize(engine::Json{{"developmentModeEditor", true}});
    EXPECT_TRUE(settings.IsDevelopmentMode());
    EXPECT_FALSE(DefaultSettings::IsIPhone());
}

class DefaultSettingsAssetTest : public EngineTest {};

TEST_F(DefaultSettingsAssetTest, TheAssetHoldsTheGameWideDefaults) {
    const DefaultSettings& settings = DefaultSettings::Instance();
    EXPECT_FALSE(settings.IsDevelopmentMode());
    EXPECT_EQ(settings.defaultCash, 40000);
    EXPECT_EQ(settings.Options.sensitivity, 50);
    EXPECT_GT(settings.fuelIntervalLv1, 0);
    const RequiredAction* repair = settings.GetRequiredAction(RequiredAction::Action::Repair);
    ASSERT_NE(repair, nullptr);
    EXPECT_EQ(repair->requireTimes, 2);
    // An action without a rule in the asset gives null, so callers must check before using the
    // result.
    EXPECT_EQ(settings.GetRequiredAction(RequiredAction::Action::LuckyTimeWatchAd), nullptr);
}

} // namespace
