/*
 * Exercises the base behaviour of a game mode through the fixture's probe mode: its answers
 * without a race type, its reset, its phases, its clock and its choice of difficulty. A test
 * typically fetches a race type by name, passes it to Run, enters a phase or calls an accessor,
 * and then reads the mode, the type or the player data. Static queries go through
 * GameMode::current, so some tests move or clear that pointer. Type gives the same object for the
 * same name, which is why changes made to a type are undone by hand.
 */
#include "modes/GameMode.h"
#include "cars/catalogue/Car.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerMiscData.h"
#include "engine/time/Time.h"
#include "modes/ModesFixture.h"
#include "race/flow/GameManager.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/Championship.h"
#include "race/types/Drift.h"
#include "race/types/VS.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using modes_test::ProbeMode;
using modes_test::RecordingRacer;
using Module::Core::GameMode;
using Module::Core::GameType;
using Module::Core::Phase;

namespace {

using GameModeTest = modes_test::ModesFixture;

TEST_F(GameModeTest, WithoutARaceTypeEveryAccessorAnswersItsFixedValue) {
    struct Row {
        const char* what;
        bool value;
        bool expected;
    };
    // The accessors are called while the table is built, before any Run, so each one takes its
    // path without a race type. Not all fall back to false: the rival mode and drift module
    // answers are true.
    const std::vector<Row> rows{
        {"IsRivalMode", mode.IsRivalMode(), true},
        {"DriftModuleEnabled", mode.DriftModuleEnabled(), true},
        {"HiSpeedModuleEnabled", mode.HiSpeedModuleEnabled(), false},
        {"TurboModuleEnabled", mode.TurboModuleEnabled(), false},
        {"DriftModuleIsStandart", mode.DriftModuleIsStandart(), false},
        {"SpeedBasedMotionBlur", mode.SpeedBasedMotionBlur(), false},
        {"NetRequired", mode.NetRequired(), false},
        {"WaitRivalsForFinish", mode.WaitRivalsForFinish(), false},
        {"ManualRevStartEnabled", mode.ManualRevStartEnabled(), false},
        {"IsHiScore", mode.IsHiScore(), false},
        {"IsTutorial", mode.IsTutorial(), false},
        {"IsChampionshipGameType", mode.IsChampionshipGameType(), false},
        {"IsVSGameType", mode.IsVSGameType(), false},
        {"IsPausable", GameMode::IsPausable(), false},
        {"IsDriftType", GameMode::IsDriftType(), false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.value, row.expected) << row.what;
    }
    EXPECT_EQ(mode.TargetLaps(), 1);
    EXPECT_EQ(mode.CarIntroMode(), Module::Cars::IntroMode::StartLine);
    EXPECT_EQ(mode.CarFinishStyle(), Module::Cars::FinishStyle::Drive);
    EXPECT_EQ(mode.CameraFollowStyle(), Module::Core::CameraFollowStyle::Rally);
    EXPECT_EQ(mode.GetManualRevStartStatus(), Module::Core::ManualRevStatus::LowRPM);
    // Fuel and laps fall back to 1 rather than 0, unlike the score and the time limit.
    EXPECT_EQ(mode.Fuel(), 1);
    EXPECT_EQ(mode.GameScore(), 0);
    EXPECT_FLOAT_EQ(mode.TimeLimit(), 0.0f);
    EXPECT_EQ(mode.CurrentGameType(), nullptr);
    EXPECT_EQ(mode.chapter(), nullptr);
    EXPECT_EQ(mode.GetRacers(), nullptr);
    EXPECT_EQ(mode.GetIngameMenu(), nullptr);
    EXPECT_EQ(mode.GetFinishMenu(), nullptr);
    EXPECT_EQ(mode.GetMusic(), "");
    EXPECT_EQ(mode.GetAudioMixer(), "");
    EXPECT_EQ(mode.AsVSGameType(), nullptr);
    EXPECT_EQ(mode.GetOpponentName(), "the opponent");
}

TEST_F(GameModeTest, ResetEndsTheRaceTypeAndForgetsTheRace) {
    GameType& type = Type("GameType_Championship");
    mode.Run(&type);
    // The score lives on the race type and not on the mode. Reset therefore has to reach the type
    // before it drops its pointer to it. The fields set below all differ from their reset values,
    // so an untouched one would show.
    type.score = 900;
    mode.requiredCarLevel = 3;
    mode.raceResult = Module::Core::RaceResult::Win;
    mode.raceIndex = 2;
    mode.lapTimer = 12.0f;
    mode.difficulty = Module::Core::Difficulty::Hard;
    mode.Reset();
    EXPECT_EQ(mode.requiredCarLevel, -1);
    EXPECT_EQ(mode.raceResult, Module::Core::RaceResult::Draw);
    EXPECT_EQ(mode.raceIndex, 0);
    EXPECT_FLOAT_EQ(mode.lapTimer, 0.0f);
    EXPECT_EQ(mode.difficulty, Module::Core::Difficulty::Easy);
    EXPECT_EQ(mode.currentGameTypeSettings.type, nullptr);
    EXPECT_TRUE(mode.currentGameTypeSettings.rankingMenu.empty());
    EXPECT_EQ(type.score, 0);
}

TEST_F(GameModeTest, DeleteResetsTheCurrentModeAndLeavesNone) {
    mode.Run(&Type("GameType_Drift"));
    GameMode::Delete();
    EXPECT_EQ(GameMode::current, nullptr);
    // The mode is still read after Delete: the call resets it and clears the pointer but does not
    // free the object.
    EXPECT_EQ(mode.CurrentGameType(), nullptr);
    // A second call finds no current mode and must simply leave the pointer null.
    GameMode::Delete();
    EXPECT_EQ(GameMode::current, nullptr);
}

TEST_F(GameModeTest, ThePodiumTakesTheRivalsAwayOnlyWhenThereAreAny) {
    GameType& type = Type("GameType_Rallycross");
    mode.Run(&type);
    mode.SetGamePhase(Phase::PODIUM);
    // The one racer present after Run has to survive a podium without rivals.
    EXPECT_EQ(type.GetRacers().size(), 1u);
    RecordingRacer first;
    RecordingRacer second;
    type.AddRacer(&first);
    type.AddRacer(&second);
    ASSERT_EQ(type.GetRacers().size(), 3u);
    mode.SetGamePhase(Phase::PODIUM);
    // Each rival is destroyed exactly once, although this is the second time the podium phase is
    // entered.
    EXPECT_EQ(first.destroyed, 1);
    EXPECT_EQ(second.destroyed, 1);
    // The type was handed the addresses of two locals, so it is reset before they go out of scope.
    type.Reset();
}

TEST_F(GameModeTest, PauseHandsTheCallbackToEveryRacer) {
    GameType& type = Type("GameType_Endurance");
    mode.Run(&type);
    // Sized in full before addresses are taken. Growing the vector later could move the racers and
    // leave the type with dangling pointers.
    std::vector<RecordingRacer> racers(3);
    for (RecordingRacer& racer : racers) {
        type.AddRacer(&racer);
    }
    int completed = 0;
    Callback<> onPaused;
    onPaused.Add(&completed, [&completed] { ++completed; });
    mode.SetPaused(true, true, onPaused);
    for (RecordingRacer& racer : racers) {
        ASSERT_TRUE(racer.pausedAs.has_value());
        EXPECT_TRUE(*racer.pausedAs);
        ASSERT_TRUE(racer.pauseCallback);
        // The racers keep the callback without calling it. The test calls it once for each of
        // them, so a total of three shows that each received a working one and that SetPaused did
        // not call it itself.
        racer.pauseCallback();
    }
    EXPECT_EQ(completed, 3);
    type.Reset();
}

TEST_F(GameModeTest, TheHeadStartHintComesOnceAfterSevenTenthsOfARealSecond) {
    mode.Run(&Type("GameType_Championship"));
    // The hint is due only while this flag is false, and showing it sets the flag. That is why the
    // second countdown below needs no frames to pass.
    PlayerDB::Misc().tutorialHeadStart = false;
    // The game runs slowed down; the hint waits in real time.
    engine::Time::SetTimeScale(0.06f);
    mode.SetGamePhase(Phase::COUNT_DOWN);
    // 41 frames must fall short of 0.7 s and 43 must exceed it, so the pair only works with frames
    // of roughly 0.0163 to 0.0171 s. In game time at scale 0.06 those 43 frames are only about
    // 0.04 s, so a wait in scaled time would not have ended.
    RunFrames(41);
    EXPECT_TRUE(mode.steps.empty()) << "before 0.7 s of real time";
    RunFrames(2);
    EXPECT_EQ(mode.steps, (std::vector<std::string>{"countdown"}));
    EXPECT_TRUE(PlayerDB::Misc().tutorialHeadStart);
    mode.SetGamePhase(Phase::COUNT_DOWN);
    EXPECT_EQ(mode.steps, (std::vector<std::string>{"countdown", "countdown"})) << "the second counts down at once";
}

TEST_F(GameModeTest, NoHeadStartHintOnADriveIntroOrInTheTutorial) {
    struct Row {
        const char* what;
        std::function<void(GameType&)> set;
    };
    const std::vector<Row> rows{
        {"drive intro", [](GameType& type) { type.introMode = Module::Cars::IntroMode::Drive; }},
        {"tutorial race", [](GameType& type) { type.isTutorialGame = true; }},
    };
    for (const Row& row : rows) {
        GameType& type = Type("GameType_TimeTrial");
        const Module::Cars::IntroMode intro = type.introMode;
        row.set(type);
        mode.Run(&type);
        // Steps recorded by the previous row or by Run would otherwise be counted with this
        // countdown.
        mode.steps.clear();
        PlayerDB::Misc().tutorialHeadStart = false;
        mode.SetGamePhase(Phase::COUNT_DOWN);
        EXPECT_EQ(mode.steps, (std::vector<std::string>{"countdown"})) << row.what;
        // Skipping the hint does not mark it as shown, so a later race can still give it.
        EXPECT_FALSE(PlayerDB::Misc().tutorialHeadStart) << row.what;
        // Both rows use the same type object. Without this the drive intro would still be set in
        // the tutorial row, which would then pass whatever the tutorial flag does.
        type.introMode = intro;
        type.isTutorialGame = false;
    }
}

TEST_F(GameModeTest, AnUnlistedRaceTypeHasAnEmptyRecordAndNoRankingMenu) {
    GameType& championship = Type("GameType_Championship");
    // Only the championship is listed. Any other type, and null as well, has to come back as an
    // empty record, and the menu lookup has to turn that into null.
    mode.gameTypeSettings = {{&championship, "menu_BasicRankingMenu"}};
    EXPECT_EQ(mode.GetGametypeSettings(&championship).type, &championship);
    const GameMode::GameTypeSettings missing = mode.GetGametypeSettings(&Type("GameType_Drift"));
    EXPECT_EQ(missing.type, nullptr);
    EXPECT_TRUE(missing.rankingMenu.empty());
    EXPECT_EQ(mode.GetRankingMenu(&Type("GameType_Drift")), nullptr);
    EXPECT_EQ(mode.GetGametypeSettings(nullptr).type, nullptr);
}

TEST_F(GameModeTest, ClassTestsHoldForTheRaceTypesClasses) {
    mode.Run(&Type("GameType_VS"));
    EXPECT_TRUE(mode.IsVSGameType());
    EXPECT_TRUE(GameMode::IsVS());
    EXPECT_TRUE(mode.IsRivalMode());
    EXPECT_NE(mode.AsVSGameType(), nullptr);
    EXPECT_FALSE(GameMode::IsChampionship());
    // Running again without a Reset replaces the type. IsRivalMode is false for drift although it
    // is true with no type at all, so the fallback does not leak into a real race.
    mode.Run(&Type("GameType_Drift"));
    EXPECT_FALSE(mode.IsRivalMode());
    EXPECT_TRUE(GameMode::IsDriftType());
    EXPECT_TRUE(GameMode::IsPausable());
}

TEST_F(GameModeTest, TheRaceClockRunsOnlyWhileRacing) {
    const float frame = FrameTime();
    mode.OnUpdate(frame);
    EXPECT_FLOAT_EQ(mode.lapTimer, 0.0f) << "without a game manager";
    Module::Core::GameManager& manager = CreateManager();
    float expected = 0.0f;
    // The clock follows the manager's phase. Only START and FINISH add a frame, so the sum ends at
    // two frames, and both the countdown before and the menu load after leave it as it was.
    for (const Phase phase : {Phase::LEVEL_LOADED, Phase::COUNT_DOWN, Phase::START, Phase::FINISH, Phase::LOAD_MENU}) {
        manager.phase = phase;
        mode.OnUpdate(frame);
        expected += phase == Phase::START || phase == Phase::FINISH ? frame : 0.0f;
        EXPECT_FLOAT_EQ(mode.lapTimer, expected) << static_cast<int>(phase);
    }
}

TEST_F(GameModeTest, WithoutDirtColoursARivalIsCleanAndWithThemItTakesOne) {
    EXPECT_EQ(GameMode::GetRandomBodyDirtColor(), engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    mode.rivalBodyDirtColors = {engine::Color(0.1f, 0.2f, 0.3f, 1.0f), engine::Color(0.4f, 0.5f, 0.6f, 1.0f)};
    // The pick is random, so either listed colour passes. Repeating it catches a stray value but
    // does not require both colours to turn up.
    for (int draw = 0; draw < 8; ++draw) {
        const engine::Color color = GameMode::GetRandomBodyDirtColor();
        EXPECT_TRUE(color == mode.rivalBodyDirtColors[0] || color == mode.rivalBodyDirtColors[1]);
    }
    // The mode still has its colours, but the static call reaches them through the current pointer
    // and so falls back to the fully transparent colour.
    GameMode::current = nullptr;
    EXPECT_EQ(GameMode::GetRandomBodyDirtColor(), engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(GameModeTest, TheDifficultyIsEasyWithoutALevelACarOrAMode) {
    mode.Run(&Type("GameType_Championship"));
    Module::Core::RacerPlayer::Current().car = &OwnedCar(ClassicCarId, 100);
    const int upgrade = Module::Core::RacerPlayer::Current().car->GetUpgradeLevel();
    struct Row {
        const char* what;
        std::int8_t level;
        bool withCar;
        bool current;
        Module::Core::Difficulty expected;
    };
    using enum Module::Core::Difficulty;
    // Levels are given relative to the car's own, so the rows hold for whatever upgrade level the
    // car has. A requirement equal to it gives Medium, one above gives Hard and three above gives
    // Imposible.
    const std::vector<Row> rows{
        {"no required level", -1, true, true, Easy},
        {"no car", static_cast<std::int8_t>(upgrade + 3), false, true, Easy},
        {"no current mode", static_cast<std::int8_t>(upgrade + 3), true, false, Easy},
        {"three levels below", static_cast<std::int8_t>(upgrade + 3), true, true, Imposible},
        {"one level below", static_cast<std::int8_t>(upgrade + 1), true, true, Hard},
        {"at the level", static_cast<std::int8_t>(upgrade), true, true, Medium},
    };
    const Module::Cars::Car* car = Module::Core::RacerPlayer::Current().car;
    for (const Row& row : rows) {
        Module::Core::RacerPlayer::Current().car = row.withCar ? car : nullptr;
        GameMode::current = row.current ? &mode : nullptr;
        // Starts away from Easy, so the rows that expect Easy prove that it was written and not
        // just left over.
        mode.difficulty = Module::Core::Difficulty::Hard;
        mode.SetDifficulty(row.level);
        EXPECT_EQ(mode.requiredCarLevel, row.level) << row.what;
        EXPECT_EQ(mode.difficulty, row.expected) << row.what;
        // This answer compares levels only. Without a current mode the difficulty is Easy, yet the
        // race still counts as hard because the car is three levels short.
        EXPECT_EQ(mode.IsHardRace(), row.withCar && upgrade < row.level) << row.what;
    }
    GameMode::current = &mode;
    Module::Core::RacerPlayer::Current().car = car;
    // The last row left the difficulty at Medium, so the Hard below can only come from
    // OnCarSelected weighing the car against this level.
    mode.requiredCarLevel = static_cast<std::int8_t>(upgrade + 1);
    GameMode::OnCarSelected();
    EXPECT_EQ(mode.difficulty, Hard) << "a picked car decides again";
}

TEST_F(GameModeTest, ACareerRaceAgainstRivalsAtTheStartOfTheCareerIsEasy) {
    mode.Run(&Type("GameType_Rallycross"));
    mode.career = true;
    Module::Core::RacerPlayer::Current().car = &OwnedCar(ClassicCarId, 100);
    const auto level = static_cast<std::int8_t>(Module::Core::RacerPlayer::Current().car->GetUpgradeLevel());
    // The rule under test applies at low levels, so the car has to be at level 1 or below for the
    // case to mean anything.
    ASSERT_LE(level, 1);
    PlayerDB::Games().completedSeasons = 0;
    // Asking for exactly the car's level gave Medium in the test above. Here the career flag, a
    // race against rivals and no completed season bring it down to Easy.
    mode.SetDifficulty(level);
    EXPECT_EQ(mode.difficulty, Module::Core::Difficulty::Easy);
}

} // namespace
