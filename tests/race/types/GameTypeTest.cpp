/*
 * Checks the behaviour that race types share through their base class, using a stub whose
 * overrides do nothing or return a constant, apart from a counter of finish panels. Most cases set
 * fields on the stub, call one or two base methods and read the fields back. The last two look at
 * settings instead, first from stored assets and then from a Json value written in the test, so
 * that both given values and defaults are seen.
 */
#include "race/types/GameType.h"
#include "data/records/ScoreType.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "race/racers/RaceFixture.h"
#include "race/racers/RacerPlayer.h"
#include "race/racers/RacerRival.h"
#include "race/track/ModeSceneObjects.h"
#include "race/track/Spawnpoint.h"
#include "race/types/Championship.h"
#include "race/types/Drift.h"
#include "race/types/TimeTrial.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using Module::Core::GameType;
using Module::Core::ManualRevStatus;
using Module::Core::RaceResult;

namespace {

// The hooks are empty so that a test sees only what the base class does by itself. ShowFinishUI
// counts its calls, which lets the delay test tell a panel not yet shown from one shown exactly
// once.
class TestRaceType : public GameType {
public:
    ScoreType GetScoreType() override { return ScoreType::Time; }
    void ScoreToString(UIOstrelLabel&) override {}
    bool IsHiScore() override { return false; }
    void OnCreated() override {}
    void OnCountDown() override {}
    void OnStart() override {}
    void OnFinish() override {}
    void ShowFinishUI() override { ++finishPanels; }
    void LoadMenu() override {}

    int finishPanels = 0;
};

class GameTypeTest : public race_test::RaceFixture {
protected:
    TestRaceType type;
};

TEST_F(GameTypeTest, TargetsFromTheMode) {
    struct Case {
        int laps;
        int expectedLaps;
        int score;
        int expectedScore;
    };
    // Lap counts of 0 and -1 both come out as 1. A score of 0 leaves the 60000 already there,
    // while 120000 replaces it.
    for (const Case& c : {Case{0, 1, 0, 60000}, Case{3, 3, 120000, 120000}, Case{-1, -1, 0, 60000}}) {
        // Set again in each round because the second case leaves 120000 behind, which the zero
        // score of the third would then keep.
        type.targetScore = 60000;
        type.SetTargetLaps(c.laps);
        type.SetTargetScore(c.score);
        EXPECT_EQ(type.targetLaps, c.expectedLaps) << c.laps;
        EXPECT_EQ(type.targetScore, c.expectedScore) << c.score;
    }
}

TEST_F(GameTypeTest, TheRacerListHoldsThePlayerOnceAndNoDuplicates) {
    EXPECT_EQ(type.GetRacers().size(), 1u);
    // Asked for a second time on purpose: the first call already holds the player without an
    // AddRacer, and asking again must not add another entry.
    EXPECT_EQ(type.GetRacers().size(), 1u);
    Module::Core::RacerRival rival;
    type.AddRacer(&rival);
    type.AddRacer(&rival);
    EXPECT_EQ(type.GetRacers().size(), 2u);
}

TEST_F(GameTypeTest, ResetClearsTheRaceButKeepsTheLaps) {
    type.SetTargetLaps(4);
    type.score = 5;
    type.xp = 7;
    type.targetScore = 9;
    type.raceResult = RaceResult::Win;
    type.GetRacers();
    type.Reset();
    EXPECT_EQ(type.raceResult, RaceResult::Draw);
    EXPECT_EQ(type.score + type.xp + type.targetScore, 0);
    // The GetRacers call before the reset made sure that a list existed, so null here means the
    // reset dropped it.
    EXPECT_EQ(type.racers, nullptr);
    EXPECT_EQ(type.targetLaps, 4);
}

TEST_F(GameTypeTest, ADriveInStartKeepsTheRevStatus) {
    type.introMode = Module::Cars::IntroMode::Drive;
    type.SetManualRevStatus(ManualRevStatus::LowRPM);
    // LowRPM is not taken over with the Drive intro, and the status reads Success. The same call
    // with StartLine stores it.
    EXPECT_EQ(type.GetManualRevStatus(), ManualRevStatus::Success);
    type.introMode = Module::Cars::IntroMode::StartLine;
    type.SetManualRevStatus(ManualRevStatus::LowRPM);
    EXPECT_EQ(type.GetManualRevStatus(), ManualRevStatus::LowRPM);
}

TEST_F(GameTypeTest, TheFinishPanelWaitsOnRealTimeInSlowMotion) {
    type.closeIngameUiDelay = 2.0f;
    // At this scale the 2.1 s run below amount to only about 0.126 s of scaled time, so a wait
    // counted in scaled time would still be far from its 2 s.
    engine::Time::SetTimeScale(0.06f);
    type.OnFinishUI();
    RunSeconds(1.9f);
    EXPECT_EQ(type.finishPanels, 0);
    RunSeconds(0.2f);
    EXPECT_EQ(type.finishPanels, 1);
    // The scale is static engine state and outlives this test's objects. The checks above are
    // EXPECTs, which do not leave the test, so this line is reached even when they fail.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(GameTypeTest, WithoutSpawnpointsTheErrorIsLoggedAndTheGroupStillActivates) {
    engine::SceneObject& root = engine::SceneObject::Create("TimeTrialObjects");
    root.SetTag("TimeTrialObjects");
    root.AddComponent<Module::Core::ModeSceneObjects>();
    type.sceneObjsTag = "TimeTrialObjects";
    testing_support::LogCapture log;
    // The call succeeds although no spawnpoint was created under the root. ASSERT is needed
    // because sceneObjects is dereferenced next.
    ASSERT_TRUE(type.ActivateSceneObjects());
    EXPECT_EQ(type.sceneObjects->GetSpawnpoint(), nullptr);
    EXPECT_TRUE(log.Contains("Spawnpoint kalmadi"));
    EXPECT_TRUE(type.sceneObjects->activated);
}

TEST_F(GameTypeTest, TheRaceTypeAssetsReadTheirSettings) {
    using Module::Core::Drift;
    const auto* championship = engine::Resources::Load<Module::Core::Championship>("GameType_Championship");
    const auto* drift = engine::Resources::Load<Drift>("GameType_Drift");
    const auto* timeTrial = engine::Resources::Load<Module::Core::TimeTrial>("GameType_TimeTrial");
    ASSERT_TRUE(championship && drift && timeTrial);
    EXPECT_EQ(championship->sceneObjsTag, "ChampionshipObjects");
    EXPECT_EQ(drift->sceneObjsTag, "DriftObjects");
    EXPECT_EQ(timeTrial->sceneObjsTag, "TimeTrialObjects");
    EXPECT_EQ(drift->id, 1);
    EXPECT_EQ(drift->cameraFollowStyle, Module::Core::CameraFollowStyle::Drift);
    EXPECT_EQ(drift->winStateBasedOn, Module::Core::WinStateBasedOn::Points);
    EXPECT_EQ(timeTrial->targetLaps, 2);
    EXPECT_FALSE(championship->netRequired);
}

TEST_F(GameTypeTest, SettingsMissingFromTheDataKeepTheirDefaults) {
    Module::Core::Drift drift;
    // Only the id is usable as given: the lap count of 0 is raised to 1, the unknown intro name
    // falls back to StartLine, and the call still reports success.
    ASSERT_TRUE(drift.Deserialize(engine::Json{{"id", 7}, {"targetLaps", 0}, {"introMode", "Sideways"}}));
    EXPECT_EQ(drift.id, 7);
    EXPECT_EQ(drift.targetLaps, 1);
    EXPECT_EQ(drift.introMode, Module::Cars::IntroMode::StartLine);
    EXPECT_EQ(drift.winStateBasedOn, Module::Core::WinStateBasedOn::Stars);
    EXPECT_TRUE(drift.netRequired);
    EXPECT_EQ(drift.tutorialPrefabUI, nullptr);
}

} // namespace
