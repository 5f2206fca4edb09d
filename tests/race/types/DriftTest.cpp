/*
 * Checks how a drift race spreads its target over the track's segments, judges the finish by
 * points or by stars, and stores the score in the player's metrics. The first tests set the
 * track's weights or the player's drift points and call the race type directly. The flow tests add
 * a game manager and a recording HUD and let game time run, because there the result is when the
 * phase changes and which HUD calls were made by then.
 */
#include "race/types/Drift.h"
#include "RaceTypeFixture.h"
#include "cars/catalogue/Car.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerMiscData.h"
#include "race/track/ModeSceneObjects.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using Module::Core::Drift;
using Module::Core::RaceResult;
using Module::Core::RacerPlayer;
using Module::Core::WinStateBasedOn;

namespace {

class DriftTest : public race_test::RaceTypeFixture {
protected:
    void SetUp() override {
        RaceTypeFixture::SetUp();
        Race(type);
    }
    Drift type;
};

TEST_F(DriftTest, TheTargetIsSplitOverTheSegmentsByWeightAndAddsUpToIt) {
    struct Case {
        std::vector<int> weights;
        int target;
        std::vector<int> split;
    };
    // Shares are rounded up and the first segment absorbs the excess, which keeps the sum exact.
    // For 1000 over three equal weights, 333.3 becomes 334 twice and the first gets 1000 - 668 =
    // 332. For weights 2, 3, 5, 7 and 5000, the last three give 883, 1471 and 2059, leaving 587.
    for (const Case& c :
         {Case{{1, 1, 1}, 1000, {332, 334, 334}}, Case{{2, 3, 5, 7}, 5000, {587, 883, 1471, 2059}},
          Case{{300, 500, 200}, 10000, {3000, 5000, 2000}},
          // Weights that add up to nothing share the target evenly.
          Case{{0, 0}, 1000, {500, 500}}, Case{{0, 0, 0}, 1000, {332, 334, 334}}, Case{{1, 3}, 0, {0, 0}}}) {
        track.driftSegments = c.weights;
        type.SetTargetScore(c.target);
        EXPECT_EQ(type.segmentPoints, c.split) << c.target;
    }
}

TEST_F(DriftTest, ATrackWithoutSegmentsKeepsTheSplitAndOnlyKnownSegmentsHavePoints) {
    track.driftSegments = {1, 1};
    type.SetTargetScore(1000);
    track.driftSegments.clear();
    // With no segments to split over, the target moves to 2000 while the points from the 1000
    // split stay.
    type.SetTargetScore(2000);
    EXPECT_EQ(type.targetScore, 2000);
    EXPECT_EQ(type.segmentPoints, (std::vector<int>{500, 500}));
    // An index outside the split, below or above, is answered with -1.
    for (auto [index, points] : {std::pair{-1, -1}, std::pair{0, 500}, std::pair{1, 500}, std::pair{2, -1}}) {
        EXPECT_EQ(type.GetSegmentPoint(index), points) << index;
    }
    type.ClearResults();
    EXPECT_EQ(type.GetSegmentPoint(0), -1);
}

TEST_F(DriftTest, TheRaceIsWonOnPointsOrOnStars) {
    struct Case {
        WinStateBasedOn basedOn;
        int points;
        std::uint8_t stars;
        RaceResult result;
    };
    type.SetTargetScore(8000);
    // In three rows the measure not in use points the other way: 7999 points lose despite 3 stars,
    // and 9000 points do not save 2 stars. Reaching the target exactly, 8000, is a win.
    for (const Case& c :
         {Case{WinStateBasedOn::Points, 7999, 3, RaceResult::Lost},
          Case{WinStateBasedOn::Points, 8000, 0, RaceResult::Win}, Case{WinStateBasedOn::Stars, 0, 3, RaceResult::Win},
          Case{WinStateBasedOn::Stars, 9000, 2, RaceResult::Lost}}) {
        type.winStateBasedOn = c.basedOn;
        type.stars = c.stars;
        RacerPlayer::Current().totalDriftPoints = c.points;
        type.OnFinish();
        EXPECT_EQ(type.score, c.points);
        // The stars are converted to int because a std::uint8_t would be printed as a character.
        EXPECT_EQ(type.raceResult, c.result) << c.points << " points, " << int{c.stars} << " stars";
    }
}

TEST_F(DriftTest, TheDriftMetricKeepsTheScoreBetweenTheTargetAndThreeHundredAbove) {
    track.driftSegments = {6000, 5000, 2200};
    const Module::Cars::Car& car = *RacerPlayer::Current().car;
    const int level = car.GetUpgradeLevel();
    const int best = variant.GetBestDriftPts(car, level);
    // A score 3000 above the target is stored as 300 above, one below it is raised to the target,
    // and 120 above is kept. The second value is lower than the first and still replaces it.
    for (auto [points, stored] :
         {std::pair{best + 3000, best + 300}, std::pair{best - 3000, best}, std::pair{best + 120, best + 120}}) {
        RacerPlayer::Current().totalDriftPoints = points;
        type.OnFinish();
        EXPECT_EQ(PlayerDB::Metric().GetDriftScore(variant.id, static_cast<std::uint8_t>(car.group), level), stored);
    }
}

TEST_F(DriftTest, TheModesDriftTypeIsFoundForTheGates) {
    EXPECT_EQ(Drift::Current(), &type);
    // With no mode set, Current answers null, so a caller has to check the pointer.
    Module::Core::RaceModeSeam::current = nullptr;
    EXPECT_EQ(Drift::Current(), nullptr);
}

// A drift race loaded into its scene objects under a game manager, with the HUD recorded.
class DriftFlowTest : public DriftTest {
protected:
    void SetUp() override {
        DriftTest::SetUp();
        manager = &CreateManager();
        RunFrames(1);
        engine::SceneObject& root = engine::SceneObject::Create("DriftObjects");
        root.SetTag("DriftObjects");
        root.AddComponent<Module::Core::ModeSceneObjects>();
        type.sceneObjsTag = "DriftObjects";
        RacerPlayer::Current().SetRacerData();
        // Set after the manager has run a frame, so the tests start from LEVEL_LOADED; a test that
        // loads the type twice has to set it again.
        manager->phase = Module::Core::Phase::LEVEL_LOADED;
    }

    Module::Core::GameManager* manager = nullptr;
    race_test::RecordingHud hud;
    testing_support::ScopedService<Module::Core::RaceHudServices> hudSlot{hud};
};

TEST_F(DriftFlowTest, ASeenExplanationLeadsToTheCountdownAfterTheCover) {
    PlayerDB::Misc().tutorialDriftMode = true;
    type.LevelLoaded();
    ASSERT_TRUE(RacerPlayer::Current().controller);
    RunSeconds(1.3f);
    EXPECT_EQ(manager->phase, Module::Core::Phase::LEVEL_LOADED);
    // Brings the total to 1.5 s, so the countdown must begin between 1.3 s and 1.5 s after
    // loading.
    RunSeconds(0.2f);
    EXPECT_EQ(manager->phase, Module::Core::Phase::COUNT_DOWN);
    EXPECT_TRUE(hud.tutorials.empty());
    // The countdown, as the mode hands it on: the counter at once, the HUD a second later.
    type.OnCountDown();
    EXPECT_EQ(hud.counterDelays, std::vector<float>{0.0f});
    EXPECT_EQ(hud.ingameMenus, 0);
    RunSeconds(1.05f);
    EXPECT_EQ(hud.ingameMenus, 1);
}

TEST_F(DriftFlowTest, TheFirstRaceStartsTheExplanationFiveSecondsInOrTheCountdownWithoutIt) {
    PlayerDB::Misc().tutorialDriftMode = false;
    for (bool overlay : {true, false}) {
        hud.overlay = overlay;
        // The round before may have moved the phase on, so it is put back before the type is
        // loaded again.
        manager->phase = Module::Core::Phase::LEVEL_LOADED;
        // A new capture for each round keeps the messages of one round out of the other's check.
        testing_support::LogCapture log;
        type.LevelLoaded();
        RunSeconds(4.9f);
        EXPECT_TRUE(hud.tutorials.empty());
        // Together with the 4.9 s above this makes 5.1 s, just past the five-second wait.
        RunSeconds(0.2f);
        if (overlay) {
            EXPECT_EQ(hud.tutorials, std::vector<bool>{true});
            // Once the explanation is showing, the countdown has to wait and the phase stays where
            // it was.
            EXPECT_EQ(manager->phase, Module::Core::Phase::LEVEL_LOADED);
        } else {
            EXPECT_TRUE(log.Contains("explanation overlay is missing"));
            EXPECT_EQ(manager->phase, Module::Core::Phase::COUNT_DOWN);
        }
        hud.tutorials.clear();
    }
}

} // namespace
