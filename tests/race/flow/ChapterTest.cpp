#include "race/flow/Chapter.h"
#include "cars/catalogue/CarSpeedGroupSettings.h"
#include "race/flow/ChapterVariant.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using Module::Cars::CarSpeedGroupSettings;
using Module::Cars::CarSpeedProfileType;
using Module::Core::Chapter;
using Module::Core::ChapterVariant;

namespace {

class ChapterTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        chapter.veryFastTimes.totalTime = 120.0f;
        chapter.veryFastTimes.checkpoints = {{0.0f, 0.25f}, {0.0f, 0.25f}, {0.0f, 0.5f}};
        profile.levelTimeDiff = 0.5f;
    }
    Chapter chapter;
    CarSpeedGroupSettings profile;
};

TEST_F(ChapterTest, EachRequiredLevelTakesItsStepOffTheTargetAndFromTheSecondOnAFifthMore) {
    for (auto [level, target] :
         {std::pair{0, 120000}, std::pair{1, 119500}, std::pair{2, 118800}, std::pair{3, 118100}}) {
        EXPECT_EQ(chapter.GetBestTimeScore(profile, level), target) << level;
    }
}

TEST_F(ChapterTest, CheckpointTimesAreSharesOfTheAdjustedTotal) {
    std::vector<float> times{1.0f};
    EXPECT_EQ(chapter.FillCheckpointTimes(profile, 0, times), 120000);
    EXPECT_EQ(times, (std::vector<float>{30.0f, 30.0f, 60.0f}));
    chapter.veryFastTimes.checkpoints.clear();
    EXPECT_EQ(chapter.FillCheckpointTimes(profile, 0, times), 0);
    EXPECT_TRUE(times.empty());
}

TEST_F(ChapterTest, SlowAndVeryFastProfilesReadTheVeryFastTable) {
    EXPECT_EQ(&chapter.GetScores(CarSpeedProfileType::SLOW), &chapter.veryFastTimes);
    EXPECT_EQ(&chapter.GetScores(CarSpeedProfileType::VERYFAST), &chapter.veryFastTimes);
    EXPECT_EQ(&chapter.GetScores(CarSpeedProfileType::FAST), &chapter.fastTimes);
    EXPECT_EQ(&chapter.GetScores(CarSpeedProfileType::MEDIUM), &chapter.mediumTimes);
}

TEST_F(ChapterTest, AVariantWithoutItsTrackAnswersTheFallbacks) {
    const ChapterVariant variant;
    EXPECT_EQ(variant.GetBestTime(profile, 0), 50000);
    EXPECT_FLOAT_EQ(variant.GetPenaltyTime(CarSpeedProfileType::FAST), 8.0f);
    EXPECT_FALSE(variant.IsLoop());
    chapter.penaltyTime = 8.0f;
    chapter.driftSegments = {900, 200};
    EXPECT_FLOAT_EQ(chapter.GetPenaltyTime(CarSpeedProfileType::FAST), 6.0f);
    EXPECT_EQ(chapter.TotalPts(), 1100);
}

TEST_F(ChapterTest, TheAuthoredTrackDataLoadsWithItsVariants) {
    const auto loaded = Chapter::Load("SablecrestLoop");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->closedCircuit);
    ASSERT_FALSE(loaded->variants.empty());
    const ChapterVariant& variant = *loaded->variants.front();
    EXPECT_EQ(variant.main, loaded.get());
    EXPECT_EQ(variant.scene, "SablecrestLoop");
    EXPECT_TRUE(variant.IsLoop());
    EXPECT_EQ(loaded->GetVariantById(variant.id), &variant);
    EXPECT_EQ(loaded->mediumTimes.checkpoints.size(), 3u);

    testing_support::LogCapture log;
    EXPECT_FALSE(Chapter::Load("NoSuchTrack"));
    EXPECT_TRUE(log.Contains("NoSuchTrack"));
}

} // namespace
