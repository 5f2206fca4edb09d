/*
 * Checks a checkpoint race by setting the player's lapTimer and handing checkpoints straight to
 * the race type, so no car has to drive. The fixture gives the track a 120 s target split by
 * weights 0.25, 0.25 and 0.5, with three checkpoints indexed 0 to 2. SetTargetScore comes before
 * the passes because it builds the table they are measured against. Split and gain are gathered
 * from the callback, while score, result and experience are read from the type. The later tests
 * load the mode's scene objects and follow the intro to the explanation or the countdown.
 */
#include "race/types/Championship.h"
#include "RaceTypeFixture.h"
#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "data/settings/DefaultSettings.h"
#include "engine/core/SceneObject.h"
#include "foundation/events/Callbacks.h"
#include "race/track/CheckpointTrigger.h"
#include "race/track/ModeSceneObjects.h"
#include "race/types/RaceTargets.h"
#include "support/LogCapture.h"
#include "ui/localization/Strings.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using Module::Core::Callbacks;
using Module::Core::Championship;
using Module::Core::CheckpointTrigger;
using Module::Core::RaceResult;
using Module::Core::RacerPlayer;

namespace {

class ChampionshipTest : public race_test::RaceTypeFixture {
protected:
    void SetUp() override {
        RaceTypeFixture::SetUp();
        Race(type);
        SetTimeTable(120.0f, {0.25f, 0.25f, 0.5f});
        DefaultSettings::Instance().timeTrial3StarXP = 500;
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& object = engine::SceneObject::Create("Checkpoint");
            checkpoints.push_back(&object.AddComponent<CheckpointTrigger>());
            checkpoints.back()->index = i;
        }
        Callbacks::onCheckpointTrigger.Add(this, [this](float split, float gain) {
            reported.push_back({split, gain});
        });
    }

    // The player's race timer at each checkpoint, in order.
    void PassCheckpoints(const std::vector<float>& times) {
        for (std::size_t i = 0; i < times.size(); ++i) {
            RacerPlayer::Current().lapTimer = times[i];
            type.OnCheckpointTrigger(checkpoints[i]);
        }
    }

    Championship type;
    std::vector<CheckpointTrigger*> checkpoints;
    std::vector<std::pair<float, float>> reported;
};

TEST_F(ChampionshipTest, TheTargetSplitsComeFromTheTrackWhateverTheArgument) {
    type.SetTargetScore(0);
    // Level 0 of a 1 s step: the full table.
    EXPECT_EQ(type.checkpointTimes, (std::vector<float>{30.0f, 30.0f, 60.0f}));
    // The target is held in milliseconds: 120 s * 1000, with the argument 0 playing no part.
    EXPECT_EQ(type.targetScore, 120000);

    // A table without rows keeps the previous target.
    SetTimeTable(120.0f, {});
    type.SetTargetScore(99);
    EXPECT_TRUE(type.checkpointTimes.empty());
    EXPECT_EQ(type.targetScore, 120000);
}

TEST_F(ChampionshipTest, TheLastCheckpointFixesScoreResultAndExperience) {
    struct Case {
        float finish;
        int level;
        int score;
        RaceResult result;
        int xp;
    };
    // Times are judged in whole milliseconds: 120.0004 s becomes 120000, which equals the target
    // and still wins. Experience is the 500 from SetUp plus a part that grows with the level, 10
    // per level for a win (99 gives 990) and 5 for a loss (23 gives 115).
    for (const Case& c :
         {Case{120.0004f, 99, 120000, RaceResult::Win, 500 + 990},
          Case{125.0f, 23, 125000, RaceResult::Lost, 500 + 115}, Case{119.0f, 1, 119000, RaceResult::Win, 500 + 10}}) {
        type.SetTargetScore(0);
        PlayerDB::User().SetLevel(c.level);
        type.OnStart();
        PassCheckpoints({30.0f, 60.0f, c.finish});
        EXPECT_EQ(type.score, c.score) << c.finish;
        EXPECT_EQ(type.raceResult, c.result) << c.finish;
        EXPECT_EQ(type.xp, c.xp) << c.level;
    }
}

TEST_F(ChampionshipTest, EverySplitIsReportedWithItsGainAndAnIndexOutsideTheTableHasNoTarget) {
    type.SetTargetScore(0);
    type.OnStart();
    PassCheckpoints({29.0f, 61.0f});
    // The table has three entries, so 7 lies outside it.
    checkpoints[2]->index = 7;
    RacerPlayer::Current().lapTimer = 100.0f;
    type.OnCheckpointTrigger(checkpoints[2]);
    // Stops the test here if a report is missing, since the lines below index into the vector.
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[0], std::make_pair(29.0f, 1.0f));
    // The timer runs on through the race, so a split is the difference from the previous
    // checkpoint: 61 - 29 = 32, which is 2 s over the 30 s allowed.
    EXPECT_EQ(reported[1], std::make_pair(32.0f, -2.0f));
    // The split is 100 - 61 = 39; without a table entry the target counts as 0, so the whole split
    // becomes a loss.
    EXPECT_EQ(reported[2], std::make_pair(39.0f, -39.0f));
    // The last index was never passed.
    EXPECT_EQ(type.score, 0);
    EXPECT_EQ(type.raceResult, RaceResult::Draw);
}

TEST_F(ChampionshipTest, TheTimeMetricKeepsTheFinishWithinFiveSecondsOfTheTrackTarget) {
    const Module::Cars::Car& car = *RacerPlayer::Current().car;
    const int best = variant.GetBestTime(Module::Core::RaceTargets::PlayerSpeedProfile(), car.GetUpgradeLevel());
    // Ten seconds off the target in either direction is stored as five, and 1234 ms off is stored
    // unchanged. The last case is slower than the one before it and still replaces it, so the
    // metric holds the latest finish, not the best.
    for (auto [finish, stored] : {std::pair{best + 10000, best + 5000}, std::pair{best - 10000, best - 5000},
                                  std::pair{best + 1234, best + 1234}}) {
        type.score = finish;
        type.OnFinish();
        EXPECT_EQ(
            PlayerDB::Metric().GetTimeScore(variant.id, static_cast<std::uint8_t>(car.group), car.GetUpgradeLevel()),
            stored);
    }
}

TEST_F(ChampionshipTest, TheFinishAndResetDropTheCheckpointListener) {
    type.OnCountDown();
    type.OnFinish();
    // Raised through the player's event instead of calling the type, because the subscription
    // itself is being tested.
    RacerPlayer::Current().CheckpointTriggerEvent(checkpoints[0]);
    EXPECT_TRUE(reported.empty());
    type.SetTargetScore(0);
    type.ClearResults();
    EXPECT_TRUE(type.checkpointTimes.empty());
}

TEST_F(ChampionshipTest, WithoutASpawnpointTheErrorIsLoggedAndThePlayerStillRaces) {
    engine::SceneObject& root = engine::SceneObject::Create("ChampionshipObjects");
    root.SetTag("ChampionshipObjects");
    root.AddComponent<Module::Core::ModeSceneObjects>();
    type.sceneObjsTag = "ChampionshipObjects";
    RacerPlayer::Current().SetRacerData();
    testing_support::LogCapture log;
    type.LevelLoaded();
    EXPECT_TRUE(log.Contains("Spawnpoint kalmadi"));
    EXPECT_TRUE(type.sceneObjects->activated);
    EXPECT_TRUE(RacerPlayer::Current().controller);
    // The player is the one racer in this mode's field.
    EXPECT_EQ(type.GetRacers().size(), 1u);
}

TEST_F(ChampionshipTest, TheIntroLeadsToTheExplanationOrHalfASecondLaterToTheCountdown) {
    using Module::Core::Phase;
    Module::Core::GameManager& manager = CreateManager();
    RunFrames(1);
    race_test::RecordingHud hud;
    // Built from hud and declared after it, so the slot is released before the HUD is destroyed.
    testing_support::ScopedService<Module::Core::RaceHudServices> hudSlot{hud};
    PlayerDB::Misc().tutorialHeadStart = true;

    hud.overlay = true;
    manager.phase = Phase::LEVEL_LOADED;
    type.LevelLoaded();
    Callbacks::OnGameIntroComplete();
    EXPECT_EQ(hud.tutorials, std::vector<bool>{true});
    // The handler heard the intro once.
    Callbacks::OnGameIntroComplete();
    EXPECT_EQ(hud.tutorials.size(), 1u);

    hud.overlay = false;
    type.LevelLoaded();
    Callbacks::OnGameIntroComplete();
    // The two runs bracket the half second: nothing may have changed at 0.45 s, and the countdown
    // must have begun by 0.55 s.
    RunSeconds(0.45f);
    EXPECT_EQ(manager.phase, Phase::LEVEL_LOADED);
    RunSeconds(0.1f);
    EXPECT_EQ(manager.phase, Phase::COUNT_DOWN);
}

TEST_F(ChampionshipTest, TheNameIsLocalizedAndAMissingTypeIsTheVersusTitle) {
    EXPECT_EQ(Module::Core::GameType::GetName(&type), Strings::Localize("GameType.Championship"));
    EXPECT_EQ(Module::Core::GameType::GetName(nullptr), Strings::Localize("Versus.Title"));
}

} // namespace
