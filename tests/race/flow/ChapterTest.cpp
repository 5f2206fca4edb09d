/*
 * Checks how a track turns its time tables and drift segments into targets for a required level,
 * and how its variants pass these on. The fixture fills one time table and a speed profile, and
 * the tests add what else they need. Tables, level steps and checkpoint times are in seconds,
 * while the time targets come out in whole milliseconds. A variant reads its track through its
 * main pointer and answers with fixed fallbacks while that is null.
 */
#include "race/flow/Chapter.h"
#include "cars/catalogue/CarSpeedGroupSettings.h"
#include "race/flow/ChapterVariant.h"
#include "race/racers/RaceFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

using Module::Cars::CarGroup;
using Module::Cars::CarSpeedGroupSettings;
using Module::Cars::CarSpeedProfileType;
using Module::Chapters::Chapter;
using Module::Chapters::ChapterGroup;
using Module::Chapters::ChapterVariant;
using Module::Core::Atmosphere;

namespace {

class ChapterTest : public race_test::RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        chapter.veryFastTimes.totalTime = 120.0f;
        // The second numbers are the shares of the total and add up to 1, so the checkpoint times
        // add up to the target.
        chapter.veryFastTimes.checkpoints = {{0.0f, 0.25f}, {0.0f, 0.25f}, {0.0f, 0.5f}};
        profile.levelTimeDiff = 0.5f;
    }
    Chapter chapter;
    CarSpeedGroupSettings profile;
};

TEST_F(ChapterTest, EachRequiredLevelTakesItsStepOffTheTargetAndFromTheSecondOnAFifthMore) {
    // The fifth is a fifth of a second, not of the step: level 1 takes off 0.5 s, and each later
    // level 0.5 + 0.2 = 0.7 s. Level 2 is thus 120 - 0.5 - 0.7 = 118.8 s and level 3 is 118.1 s.
    for (auto [level, target] :
         {std::pair{0, 120000}, std::pair{1, 119500}, std::pair{2, 118800}, std::pair{3, 118100}}) {
        EXPECT_EQ(chapter.GetBestTimeScore(profile, level), target) << level;
    }
}

TEST_F(ChapterTest, CheckpointTimesAreSharesOfTheAdjustedTotal) {
    // Starts with a stray value to show that the list is replaced and not appended to.
    std::vector<float> times{1.0f};
    EXPECT_EQ(chapter.FillCheckpointTimes(profile, 0, times), 120000);
    // 120 s times the shares 0.25, 0.25 and 0.5. Each entry is the time of its own section, not
    // the time since the start.
    EXPECT_EQ(times, (std::vector<float>{30.0f, 30.0f, 60.0f}));
    chapter.veryFastTimes.checkpoints.clear();
    // Without checkpoints the result is 0, although the table still has its total, and the list is
    // emptied.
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
    ChapterVariant variant;
    variant.name = "Lost_Rainy";
    const Module::Cars::Car& car = OwnedCar(ClassicCarId, 100);
    EXPECT_EQ(variant.GetBestTime(profile, 0), 50000);
    EXPECT_EQ(variant.GetBestDriftPts(car, 0), 2000);
    EXPECT_EQ(variant.GetBestDriftPts(CarGroup::CLASSIC, 0), 2000);
    // GetBestScore falls back to 0, while the direct time and drift queries above give non-zero
    // defaults, so the two kinds of fallback must not be mixed up.
    EXPECT_EQ(variant.GetBestScore(ScoreType::Time, car, 0), 0);
    EXPECT_EQ(variant.GetBestScore(ScoreType::Drift, CarGroup::CLASSIC, 0), 0);
    EXPECT_EQ(variant.GetPenaltyTime(CarSpeedProfileType::FAST), 8);
    EXPECT_EQ(variant.GetLength(), 0);
    EXPECT_EQ(variant.GetTitle(), "Lost_Rainy");
    EXPECT_FALSE(variant.IsLoop());
    EXPECT_EQ(variant.GetGroup(), ChapterGroup::Australia);
    chapter.penaltyTime = 8;
    chapter.driftSegments = {900, 200};
    // On a track whose penalty is 8 the fast profile gets 6, so the 8 of the variant above is a
    // plain fallback without that reduction.
    EXPECT_EQ(chapter.GetPenaltyTime(CarSpeedProfileType::FAST), 6);
    EXPECT_EQ(chapter.TotalPts(), 1100);
}

TEST_F(ChapterTest, ARainyVariantsRaceTargetIsASecondSlowerThanItsSunnySiblings) {
    // Together with the table from SetUp all three tables now hold 120 s, so the test does not
    // depend on which one the car's profile reads.
    for (auto* table : {&chapter.mediumTimes, &chapter.fastTimes}) {
        table->totalTime = 120.0f;
    }
    ChapterVariant sunny;
    sunny.main = &chapter;
    // Copied from the sunny one, so the variants share the track and differ only in their weather.
    ChapterVariant rainy = sunny;
    rainy.atmosphere = Atmosphere::Rainy;
    ChapterVariant snowy = sunny;
    snowy.atmosphere = Atmosphere::Snowy;
    const Module::Cars::Car& car = OwnedCar(ClassicCarId, 100);
    const CarSpeedGroupSettings& carProfile = *car.GetSpeedProfile();
    for (const int level : {0, 2}) {
        const int sunnyTarget = sunny.GetBestScore(ScoreType::Time, car, level);
        EXPECT_EQ(sunnyTarget, chapter.GetBestTimeScore(carProfile, level)) << level;
        EXPECT_EQ(rainy.GetBestScore(ScoreType::Time, car, level), sunnyTarget + 1000) << level;
        // Rank is scored by time as well, so it gets the same extra second of 1000 ms.
        EXPECT_EQ(rainy.GetBestScore(ScoreType::Rank, CarGroup::CLASSIC, level), sunnyTarget + 1000) << level;
        EXPECT_EQ(snowy.GetBestScore(ScoreType::Time, car, level), sunnyTarget) << level;
        // The second is added in GetBestScore only; GetBestTime answers the same for both
        // weathers.
        EXPECT_EQ(rainy.GetBestTime(carProfile, level), sunny.GetBestTime(carProfile, level)) << level;
    }
}

TEST_F(ChapterTest, TheDriftTargetIsTheSegmentsTenEleventhsTimesTheMultiplierHalvesToEven) {
    ChapterVariant variant;
    variant.main = &chapter;
    const Module::Cars::Car& car = OwnedCar(ClassicCarId, 100);
    // The classic group drifts at 1.0, times 1.3 at level 1.
    for (auto [segments, level, target] :
         {std::tuple{1100, 0, 1000}, std::tuple{1100, 1, 1300}, std::tuple{11, 0, 10}, std::tuple{0, 2, 0}}) {
        // 1100 * 10 / 11 is 1000, and times 1.3 at level 1 it is 1300; 11 gives 10. Without drift
        // points the target stays 0 at any level.
        chapter.driftSegments = {segments};
        EXPECT_EQ(chapter.GetBestDriftScore(car, level), target) << segments << " at " << level;
        EXPECT_EQ(chapter.GetBestDriftScore(CarGroup::CLASSIC, level), target) << segments << " at " << level;
        EXPECT_EQ(variant.GetBestScore(ScoreType::Drift, car, level), target) << segments << " at " << level;
        EXPECT_EQ(variant.GetBestScore(ScoreType::Drift, CarGroup::CLASSIC, level), target);
    }
}

TEST_F(ChapterTest, AWeatherTakesItsFirstVariantElseTheTracksFirst) {
    EXPECT_EQ(chapter.GetVariant(Atmosphere::Sunny), nullptr);
    for (auto [id, atmosphere] :
         {std::pair{1, Atmosphere::Snowy}, std::pair{2, Atmosphere::Rainy}, std::pair{3, Atmosphere::Rainy}}) {
        auto& variant = *chapter.variants.emplace_back(std::make_unique<ChapterVariant>());
        variant.id = id;
        variant.atmosphere = atmosphere;
    }
    EXPECT_EQ(chapter.GetVariant(Atmosphere::Rainy)->id, 2);
    EXPECT_EQ(chapter.GetVariant(Atmosphere::Snowy)->id, 1);
    // No variant is sunny, so the first in the list answers, although it is the snowy one. Only a
    // track without variants gives null.
    EXPECT_EQ(chapter.GetVariant(Atmosphere::Sunny)->id, 1);
}

TEST_F(ChapterTest, TheAuthoredTrackDataLoadsWithItsVariants) {
    // The loaded track owns its variants, so it has to stay alive while the references below are
    // in use.
    const auto loaded = Chapter::Load("SablecrestLoop");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->closedCircuit);
    ASSERT_FALSE(loaded->variants.empty());
    const ChapterVariant& variant = *loaded->variants.front();
    EXPECT_EQ(variant.main, loaded.get());
    EXPECT_EQ(variant.scene, "SablecrestLoop");
    EXPECT_EQ(variant.atmosphere, Atmosphere::Sunny);
    EXPECT_TRUE(variant.IsLoop());
    EXPECT_EQ(variant.GetTitle(), "Sablecrest Loop");
    EXPECT_EQ(variant.GetGroup(), ChapterGroup::Australia);
    EXPECT_GT(variant.GetLength(), 0);
    EXPECT_EQ(loaded->GetVariantById(variant.id), &variant);
    EXPECT_EQ(loaded->GetVariant(Atmosphere::Rainy)->scene, "SablecrestLoop_Rainy");
    EXPECT_EQ(loaded->mediumTimes.checkpoints.size(), 3u);

    testing_support::LogCapture log;
    // An unknown name gives an empty result and a log line with the name, so callers must test the
    // result before using it.
    EXPECT_FALSE(Chapter::Load("NoSuchTrack"));
    EXPECT_TRUE(log.Contains("NoSuchTrack"));
}

} // namespace
