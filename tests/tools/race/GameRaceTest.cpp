/*
 * Runs championship, drift and time trial races from start to finish and checks how they end: in
 * the finish phase, with one finish counted, the player's records written once and the same seed
 * giving the same race. RunRace is the common path: it starts a race from a setup, runs it to the
 * finish and copies the outcome, the frame count and the car's motion into a FinalState before the
 * race object goes away. The track cases feed it the same three races with changed track data or
 * tutorial settings. Each test starts on empty player data, and a test that runs several races
 * reboots between them, so no race reads another's records.
 */
#include "tools/GameRace.h"

#include "hud/finish/FinishMenu.h"

#include "cars/catalogue/Car.h"
#include "cars/controller/CarController.h"
#include "cars/race/GamePhase.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StaticState.h"
#include "engine/physics/RigidBody.h"
#include "race/flow/Chapter.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/GameType.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using Module::Cars::GameRace;
using Module::Cars::GameRaceSetup;
using Module::Cars::RaceOutcome;
using Module::Cars::RaceTypeKind;
using Module::Chapters::Chapter;
using Module::Core::Phase;
using Module::Core::RaceResult;
using Module::Core::RacerPlayer;

namespace {

using GameRaceTest = tools_test::FreshGame<>;

// The player's car where the race left it, bit for bit.
struct FinalState {
    RaceOutcome outcome;
    int frames = 0;
    engine::Vector3 position;
    engine::Vector3 velocity;

    // Compares bytes, not values: 0.0 and -0.0 count as different, and two NaNs with the same bits
    // count as equal, which the float operators would judge the other way round.
    bool operator==(const FinalState& other) const {
        return std::memcmp(&outcome, &other.outcome, sizeof outcome) == 0 && frames == other.frames &&
               std::memcmp(&position, &other.position, sizeof position) == 0 &&
               std::memcmp(&velocity, &other.velocity, sizeof velocity) == 0;
    }
};

// Uses EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and do not
// compile in a function that returns one. The code below therefore still runs after a failed start
// and has to cope with a missing outcome or car.
FinalState RunRace(const GameRaceSetup& setup) {
    GameRace race;
    std::string error;
    EXPECT_TRUE(race.Start(setup, error)) << error;
    EXPECT_TRUE(race.RunToFinish()) << "phase " << Module::Core::PhaseName(race.GamePhase()) << " after " << race.Time()
                                    << " s";
    EXPECT_EQ(race.GamePhase(), Phase::FINISH);
    FinalState state;
    state.outcome = race.Outcome().value_or(RaceOutcome{});
    state.frames = race.Frames();
    // The car is read while the race object still lives; it is destroyed on return. Without a
    // controller or a body the position and velocity keep their default values.
    if (const Module::Cars::CarController* car = RacerPlayer::Current().controller.Get()) {
        state.position = car->GetTransform().Position();
        if (const engine::RigidBody* body = car->GetSceneObject().GetComponent<engine::RigidBody>()) {
            state.velocity = body->Velocity();
        }
    }
    EXPECT_EQ(race.Finishes(), 1);
    return state;
}

// A race type on the track data a stand-in mode hands it.
struct TrackCase {
    // Also the last part of the gtest name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    GameRaceSetup setup;
};

// gtest finds this by argument-dependent lookup and prints the case's name in its messages instead
// of the bytes of the struct.
void PrintTo(const TrackCase& c, std::ostream* out) {
    *out << c.name;
}

class RaceTypeTrackTest : public GameRaceTest, public testing::WithParamInterface<TrackCase> {};

// The checks are those inside RunRace; the state it returns is not needed here.
TEST_P(RaceTypeTrackTest, TheRaceReachesTheFinish) {
    RunRace(GetParam().setup);
}

GameRaceSetup RaceOf(RaceTypeKind type, const char* track, std::int32_t car) {
    GameRaceSetup setup;
    setup.type = type;
    setup.track = track;
    setup.carId = car;
    return setup;
}

std::vector<TrackCase> TrackCases() {
    std::vector<TrackCase> cases;
    // Takes the setup by value, so each change edits its own copy and the three base setups below
    // stay as they are for the next case.
    auto add = [&cases](const char* name, GameRaceSetup setup, auto change) {
        change(setup);
        cases.push_back({name, std::move(setup)});
    };
    const GameRaceSetup championship = RaceOf(RaceTypeKind::Championship, "VellmarRidge", 500001);
    const GameRaceSetup drift = RaceOf(RaceTypeKind::Drift, "TarnwickDocks", 600002);
    const GameRaceSetup timeTrial = RaceOf(RaceTypeKind::TimeTrial, "SablecrestLoop", 800002);
    add("ChampionshipAuthored", championship, [](GameRaceSetup&) {});
    add("ChampionshipWithoutTimeTable", championship, [](GameRaceSetup& s) {
        s.editTrack = [](Chapter& track) {
            track.mediumTimes.checkpoints.clear();
            track.fastTimes.checkpoints.clear();
            track.veryFastTimes.checkpoints.clear();
        };
    });
    add("ChampionshipFirstTime", championship, [](GameRaceSetup& s) { s.tutorialsSeen = false; });
    add("DriftAuthored", drift, [](GameRaceSetup&) {});
    // The segments keep their number and only their values become 0; the next case takes the
    // segments themselves away.
    add("DriftWithoutWeights", drift, [](GameRaceSetup& s) {
        s.editTrack = [](Chapter& track) { std::fill(track.driftSegments.begin(), track.driftSegments.end(), 0); };
    });
    add("DriftWithoutSegments", drift,
        [](GameRaceSetup& s) { s.editTrack = [](Chapter& track) { track.driftSegments.clear(); }; });
    add("DriftFirstTime", drift, [](GameRaceSetup& s) { s.tutorialsSeen = false; });
    add("DriftFirstTimeWithoutOverlay", drift, [](GameRaceSetup& s) {
        s.tutorialsSeen = false;
        s.tutorialOverlay = false;
    });
    add("TimeTrialAuthored", timeTrial, [](GameRaceSetup&) {});
    add("TimeTrialZeroTarget", timeTrial, [](GameRaceSetup& s) { s.target = 0; });
    add("TimeTrialFirstTimeOnAStage", timeTrial, [](GameRaceSetup& s) {
        s.tutorialsSeen = false;
        s.editTrack = [](Chapter& track) { track.closedCircuit = true; };
    });
    return cases;
}

// gtest calls TrackCases while it registers the tests, before a fixture has booted the game, so
// that function may only build setups. A case then runs as
// Tracks/RaceTypeTrackTest.TheRaceReachesTheFinish/DriftAuthored, for example.
INSTANTIATE_TEST_SUITE_P(Tracks, RaceTypeTrackTest, testing::ValuesIn(TrackCases()),
                         [](const testing::TestParamInfo<TrackCase>& info) { return info.param.name; });

TEST_F(GameRaceTest, AChampionshipStageGivesATimeAndWritesThePlayersRecordsOnce) {
    GameRaceSetup setup = RaceOf(RaceTypeKind::Championship, "VellmarRidge", 500001);
    const FinalState state = RunRace(setup);
    EXPECT_GT(state.outcome.score, 0);
    // A win and a loss both pass: the test asks for a decided race, not for a good one.
    EXPECT_NE(state.outcome.result, RaceResult::Draw);
    EXPECT_GT(state.outcome.xp, 0);
    const Module::Cars::Car& car = *RacerPlayer::Current().car;
    // The player data was empty at the start, so one race must read exactly 1; a 2 would mean that
    // the finish was written twice.
    EXPECT_EQ(car.Data().played, 1);
    EXPECT_EQ(PlayerDB::Metric().GetPlayedToday(), 1);
    EXPECT_GT(PlayerDB::Metric().GetTimeScore(1010, static_cast<std::uint8_t>(car.group), car.GetUpgradeLevel()), 0);
}

TEST_F(GameRaceTest, ADriftRaceGivesPointsAndWritesThePlayersRecordsOnce) {
    const FinalState state = RunRace(RaceOf(RaceTypeKind::Drift, "TarnwickDocks", 600002));
    EXPECT_EQ(state.outcome.score, state.outcome.driftPoints);
    EXPECT_NE(state.outcome.result, RaceResult::Draw);
    const Module::Cars::Car& car = *RacerPlayer::Current().car;
    EXPECT_EQ(car.Data().played, 1);
    EXPECT_EQ(PlayerDB::Metric().GetPlayedToday(), 1);
}

// The autopilot steers through the drift zones, which the game leaves to the player, so it needs no recovery.
TEST_F(GameRaceTest, TheAutopilotDrivesADriftRaceThroughItsZonesOnTheRoad) {
    GameRace race;
    std::string error;
    ASSERT_TRUE(race.Start(RaceOf(RaceTypeKind::Drift, "TarnwickDocks", 600002), error)) << error;
    ASSERT_TRUE(race.RunToFinish());
    EXPECT_EQ(race.State(0).recoveries, 0);
}

TEST_F(GameRaceTest, ATimeTrialGivesStarsFromTheBestLapAndCountsTheRaceOnce) {
    GameRaceSetup setup = RaceOf(RaceTypeKind::TimeTrial, "SablecrestLoop", 800002);
    // The test keeps its own race object instead of calling RunRace, because it has to step on
    // after the finish.
    setup.laps = 2;
    GameRace race;
    std::string error;
    ASSERT_TRUE(race.Start(setup, error)) << error;
    ASSERT_TRUE(race.RunToFinish());
    const RaceOutcome outcome = *race.Outcome();
    EXPECT_GT(outcome.bestLapTime, 0.0f);
    // The score is the best lap in whole milliseconds, cut off and not rounded: a lap of 83.4567 s
    // scores 83456.
    EXPECT_EQ(outcome.score, static_cast<int>(outcome.bestLapTime * 1000.0f));
    EXPECT_EQ(RacerPlayer::Current().laps, 2);
    const Module::Cars::Car& car = *RacerPlayer::Current().car;
    // The last lap sets the car racing again after its finish; the finish still counts once.
    EXPECT_EQ(car.Data().played, 1);
    EXPECT_EQ(PlayerDB::Metric().GetPlayedToday(), 1);
    // The finish panel opens after the race type's delay on real time.
    EXPECT_EQ(Module::UI::FinishMenu::Instance(), nullptr);
    // The panel must be missing before these frames and there after them, which pins the delay
    // from both sides.
    for (int frame = 0; frame < 70; ++frame) {
        race.Step();
    }
    EXPECT_NE(Module::UI::FinishMenu::Instance(), nullptr);
    EXPECT_EQ(race.Finishes(), 1);
}

// The autopilot drives with the car's assists whatever the player chose for driving by hand.
TEST_F(GameRaceTest, WithThePlayersAssistsOffTheAutopilotStillFinishesEveryRaceType) {
    for (const GameRaceSetup& setup : {RaceOf(RaceTypeKind::Championship, "VellmarRidge", 500001),
                                       RaceOf(RaceTypeKind::Drift, "TarnwickDocks", 600002),
                                       RaceOf(RaceTypeKind::TimeTrial, "SablecrestLoop", 800002)}) {
        // Set anew in each round, because Reboot wipes the saved settings with the rest of the
        // player data.
        PlayerDB::Settings().assists = false;
        RunRace(setup);
        Reboot();
    }
}

TEST_F(GameRaceTest, TheSameRaceWithTheSameSeedIsTheSameBitForBit) {
    for (const GameRaceSetup& setup : {RaceOf(RaceTypeKind::Championship, "VellmarRidge", 500001),
                                       RaceOf(RaceTypeKind::Drift, "TarnwickDocks", 600002),
                                       RaceOf(RaceTypeKind::TimeTrial, "SablecrestLoop", 800002)}) {
        // Both runs need the same start. Without the reboot between them the second would begin
        // with the records the first one wrote; the reboot after them does the same for the next
        // race type.
        const FinalState first = RunRace(setup);
        Reboot();
        const FinalState second = RunRace(setup);
        // The message shows only the scores. If those are equal, the difference lies in the
        // frames, the car's motion or another field of the outcome.
        EXPECT_TRUE(first == second) << first.outcome.score << " vs " << second.outcome.score;
        Reboot();
    }
}

} // namespace
