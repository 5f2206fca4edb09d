/*
 * Checks the bookkeeping of the base racer: laps and times, the joker path and its penalty, the
 * finish, and a rival's launch. A fake car supplies progress and lap length, fake modes say
 * whether the track is a loop and the race a rallycross, and a small subclass counts sounds. A
 * test sets the car's progress or the racer's fields, calls a trigger, and reads the result from
 * the racer, the car's state and the events received. The car must be linked before the first
 * trigger.
 */
#include "race/racers/Racer.h"

#include "cars/catalogue/Car.h"
#include "cars/controller/ICar.h"
#include "cars/services/GameModeServices.h"
#include "engine/core/StaticState.h"
#include "engine/math/Random.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Module::Cars::RaceState;
using Module::Core::ManualRevStatus;
using Module::Core::Racer;
using JokerState = Racer::JokerState;

namespace {

// A car reduced to what the racer asks of it: progress, lap length and race state.
class FakeCar : public Module::Cars::ICar {
public:
    engine::Vector3 GetPosition() const override { return {}; }
    void SetAssistPaused(bool) override {}
    bool HasJokerPath() const override { return false; }
    bool HasCollision() const override { return false; }
    bool IsCrashing() const override { return false; }
    bool IsRecovering() const override { return false; }
    engine::Transform* Self() const override { return nullptr; }
    void SetManualRevStatus(ManualRevStatus status) override { revStatus = status; }
    Module::Core::CarRacer* RacerData() const override { return nullptr; }
    float GetProgressDistance() const override { return progress; }
    // Returns the same number as the progress above, so a test sets one field whichever of the two
    // the racer reads.
    float GetRealProgressDistance() const override { return progress; }
    float GetJokerProgressDistance() const override { return 0.0f; }
    float LapLength() const override { return lapLength; }
    RaceState State() const override { return state; }
    void SetState(RaceState value) override {
        state = value;
        ++stateWrites;
    }
    void PlayIntro(int, int) override {}
    engine::Transform* GetUsernamePivot() const override { return nullptr; }
    void SetActive(bool, Module::Cars::Driver) override {}
    void DestroyCar() override {}

    float progress = 0.0f;
    float lapLength = 1000.0f;
    RaceState state = RaceState::Started;
    // Counts writes and not changes, so a second finish shows even though the state is already
    // Finished.
    int stateWrites = 0;
    ManualRevStatus revStatus = ManualRevStatus::Success;
};

class FakeModes : public Module::Core::GameModeServices {
public:
    bool IsLoopChapter() override { return loop; }
    bool IsRallycrossGameType() override { return rallycross; }

    // A loop by default because laps count only there. The stage test turns it off.
    bool loop = true;
    bool rallycross = false;
};

// A racer without a car of its own that counts the trigger sounds it would play.
class SoundingRacer : public Racer {
public:
    void PrepareForGame(const Module::Core::SpawnPlace&) override {}
    void CreateCar(engine::Transform*) override {}

    int sounds = 0;

protected:
    void PlayTriggerSound() override { ++sounds; }
};

class RacerTest : public ::testing::Test {
protected:
    void SetUp() override {
        racer.SetIcar(&car, nullptr);
        racer.targetLaps = 3;
        // Finishing the race drops the lap subscription and ClearResults drops both, so a test
        // that needs events afterwards has to subscribe again.
        racer.LapTriggerEvent.Add(this, [this](Racer*) { ++lapEvents; });
        racer.JokerTriggerEvent.Add(this, [this](JokerState state, Racer*) { jokerEvents.push_back(state); });
    }
    // The racer keeps static state, such as the car ids already used, which must not leak into the
    // next test.
    void TearDown() override { engine::StaticState::ResetAll(); }

    // Passes the lap line with the given share of the next lap's length, lap timer at the given time.
    void PassLapLine(float share, float lapTime) {
        // Progress covers the whole race and not just the lap: with one lap driven, a length of
        // 1000 and a share of 0.95, the car stands at 1900. The lap count has to be read before
        // LapTriggered raises it.
        car.progress = car.lapLength * static_cast<float>(racer.laps + 1) * share;
        racer.lapTimer = lapTime;
        racer.LapTriggered();
    }

    // These members are built in this order and destroyed in reverse, so the car and the installed
    // modes are there for the racer's whole life.
    FakeCar car;
    FakeModes modes;
    testing_support::ScopedService<Module::Core::GameModeServices> installed{modes};
    SoundingRacer racer;
    int lapEvents = 0;
    std::vector<JokerState> jokerEvents;
};

TEST_F(RacerTest, ANewRacerHasNoPlace) {
    // Minus one marks a racer that has not been placed, unlike the 0 that ClearResults leaves.
    EXPECT_EQ(SoundingRacer().rank, -1);
}

struct LapCase {
    float share;
    float lapLength;
    bool counts;
};

class LapThresholdTest : public RacerTest, public ::testing::WithParamInterface<LapCase> {};

TEST_P(LapThresholdTest, ALapCountsFromNinetyFivePercentOfItsLength) {
    car.lapLength = GetParam().lapLength;
    PassLapLine(GetParam().share, 61.0f);
    // The time of the pass is stored even when the lap does not count. The total, the best lap and
    // the lap count then stay as they were, and the lap timer keeps its value instead of going
    // back to 0.
    EXPECT_FLOAT_EQ(racer.currentLapTime, 61.0f);
    EXPECT_EQ(racer.laps, GetParam().counts ? 1 : 0);
    EXPECT_FLOAT_EQ(racer.totalTime, GetParam().counts ? 61.0f : 0.0f);
    EXPECT_FLOAT_EQ(racer.bestLapTime, GetParam().counts ? 61.0f : 0.0f);
    EXPECT_FLOAT_EQ(racer.lapTimer, GetParam().counts ? 0.0f : 61.0f);
    EXPECT_EQ(lapEvents, GetParam().counts ? 1 : 0);
    EXPECT_EQ(racer.sounds, GetParam().counts ? 1 : 0);
}

// At a length of 1000, progress of 940 is too little, 950 counts, and 1200 still counts as a
// single lap. A length of 0 keeps progress at 0 and counts no lap whatever the share.
INSTANTIATE_TEST_SUITE_P(Shares, LapThresholdTest,
                         ::testing::Values(LapCase{0.94f, 1000.0f, false}, LapCase{0.95f, 1000.0f, true},
                                           LapCase{1.2f, 1000.0f, true}, LapCase{0.95f, 0.0f, false},
                                           LapCase{5.0f, 0.0f, false}));

TEST_F(RacerTest, OnAStageTheLapLineChangesNothing) {
    modes.loop = false;
    // This pass would count on a loop. Here even currentLapTime stays at 0, so the pass is dropped
    // before anything is stored.
    PassLapLine(1.0f, 61.0f);
    EXPECT_FLOAT_EQ(racer.currentLapTime, 0.0f);
    EXPECT_EQ(racer.laps, 0);
    EXPECT_EQ(lapEvents, 0);
}

TEST_F(RacerTest, TheBestLapIsTheFastestAndTheLastLapEndsTheRaceOnce) {
    // The three passes meet the target of three laps. The total is 62 + 59.5 + 60 = 181.5, and the
    // best lap falls from 62 to 59.5 and is not raised by the third.
    PassLapLine(1.0f, 62.0f);
    PassLapLine(1.0f, 59.5f);
    PassLapLine(1.0f, 60.0f);
    EXPECT_EQ(racer.laps, 3);
    EXPECT_FLOAT_EQ(racer.bestLapTime, 59.5f);
    EXPECT_FLOAT_EQ(racer.totalTime, 181.5f);
    EXPECT_EQ(car.state, RaceState::Finished);
    EXPECT_EQ(lapEvents, 3);
    // The finishing lap plays no sound, and the lap subscribers are gone after it.
    EXPECT_EQ(racer.sounds, 2);
    EXPECT_TRUE(racer.LapTriggerEvent.IsEmpty());
}

TEST_F(RacerTest, WithNoLapsToDriveTheFirstPassEndsTheRace) {
    // No laps driven already meets a target of 0, so the first pass ends the race even with a lap
    // length of 0, which counts no lap when there are laps to drive. The lap event is still sent
    // once.
    racer.targetLaps = 0;
    car.lapLength = 0.0f;
    PassLapLine(1.0f, 10.0f);
    EXPECT_EQ(car.state, RaceState::Finished);
    EXPECT_EQ(lapEvents, 1);
    EXPECT_EQ(racer.sounds, 0);
}

TEST_F(RacerTest, ALapAfterTheFinishSoundsButDoesNotEndTheRaceAgain) {
    racer.targetLaps = 1;
    PassLapLine(1.0f, 60.0f);
    // Read after the finish, so an equal count below means that the state was not written again.
    const int writes = car.stateWrites;
    // The finishing lap removed the subscribers, so the counter is added again and goes from 1 to
    // 2.
    racer.LapTriggerEvent.Add(this, [this](Racer*) { ++lapEvents; });
    PassLapLine(1.0f, 58.0f);
    EXPECT_EQ(car.stateWrites, writes);
    EXPECT_EQ(lapEvents, 2);
    // The one sound belongs to the lap after the finish, since the finishing lap itself is silent.
    EXPECT_EQ(racer.sounds, 1);
}

// One step of the joker path: the state before, the state reported, the state after, and whether a
// sound and an event follow.
struct JokerCase {
    JokerState current;
    JokerState given;
    JokerState result;
    bool sound;
    bool event;
};

class JokerTableTest : public RacerTest, public ::testing::WithParamInterface<JokerCase> {};

TEST_P(JokerTableTest, FollowsTheJokerPath) {
    const JokerCase& row = GetParam();
    racer.jokerState = row.current;
    racer.penaltyTime = 5.0f;
    racer.JokerPathStateChanged(row.given);
    EXPECT_EQ(racer.jokerState, row.result);
    EXPECT_EQ(racer.sounds, row.sound ? 1 : 0);
    // The event carries the reported state, not the resulting one. When Enter is reported to a
    // racer at Complete, the state stays Complete but subscribers receive Enter.
    EXPECT_EQ(jokerEvents, row.event ? std::vector<JokerState>{row.given} : std::vector<JokerState>{});
    // Only completing a path that was entered clears the penalty. Complete reported from None or
    // Determine leaves the 5 seconds in place.
    const bool completedNow = row.given == JokerState::Complete && row.current == JokerState::Enter;
    EXPECT_FLOAT_EQ(racer.penaltyTime, completedNow ? 0.0f : 5.0f);
}

constexpr JokerState None = JokerState::None;
constexpr JokerState Enter = JokerState::Enter;
constexpr JokerState Determine = JokerState::Determine;
constexpr JokerState Complete = JokerState::Complete;

// In this table Complete is final, since no reported state leads out of it, and it is reached only
// from Enter. Reporting Determine sends no event, while the other three send one even when the
// state stays the same. A sound goes only with a real step into Enter or from Enter to Complete.
INSTANTIATE_TEST_SUITE_P(
    Table, JokerTableTest,
    ::testing::Values(JokerCase{None, Enter, Enter, true, true}, JokerCase{Determine, Enter, Enter, true, true},
                      JokerCase{Enter, Enter, Enter, false, true}, JokerCase{Complete, Enter, Complete, false, true},
                      JokerCase{Enter, Complete, Complete, true, true}, JokerCase{None, Complete, None, false, true},
                      JokerCase{Determine, Complete, Determine, false, true},
                      JokerCase{Complete, Complete, Complete, false, true},
                      JokerCase{None, Determine, Determine, false, false},
                      JokerCase{Enter, Determine, Determine, false, false},
                      JokerCase{Complete, Determine, Complete, false, false}, JokerCase{Enter, None, None, false, true},
                      JokerCase{Complete, None, Complete, false, true}));

struct PenaltyCase {
    bool rallycross;
    JokerState joker;
    float total;
};

class GameOverPenaltyTest : public RacerTest, public ::testing::WithParamInterface<PenaltyCase> {};

TEST_P(GameOverPenaltyTest, AnOpenJokerLapCostsItsPenaltyInRallycross) {
    modes.rallycross = GetParam().rallycross;
    racer.jokerState = GetParam().joker;
    racer.totalTime = 100.0f;
    racer.penaltyTime = 3.0f;
    racer.GameOver();
    // The race is already finished here, so the state is not written again and the penalty is not
    // added twice, which would give 106.
    racer.GameOver();
    EXPECT_EQ(car.state, RaceState::Finished);
    EXPECT_EQ(car.stateWrites, 1);
    EXPECT_FLOAT_EQ(racer.totalTime, GetParam().total);
    EXPECT_FLOAT_EQ(racer.penaltyTime, 3.0f);
}

// In rallycross an entered but uncompleted path costs as much as one never entered, 100 + 3 = 103.
// Outside it the penalty is ignored.
INSTANTIATE_TEST_SUITE_P(Cases, GameOverPenaltyTest,
                         ::testing::Values(PenaltyCase{true, None, 103.0f}, PenaltyCase{true, Enter, 103.0f},
                                           PenaltyCase{true, Complete, 100.0f}, PenaltyCase{false, None, 100.0f}));

TEST_F(RacerTest, TheRaceTimeCountsAnOpenJokerPenaltyOnceBeforeAndAfterGameOver) {
    modes.rallycross = true;
    racer.totalTime = 100.0f;
    racer.lapTimer = 20.0f;
    racer.penaltyTime = 3.0f;
    // The sum is 100 driven, 20 on the running lap timer and 3 pending, because the joker lap is
    // still open.
    EXPECT_FLOAT_EQ(racer.CurrentTime(), 123.0f);
    racer.GameOver();
    EXPECT_FLOAT_EQ(racer.totalTime, 103.0f);
    // The penalty is now part of the total, so 103 + 20 gives the same time. It must not be added
    // again, although penaltyTime still holds 3 after GameOver.
    EXPECT_FLOAT_EQ(racer.CurrentTime(), 123.0f);
    racer.ClearResults();
    // Clearing took the total and the lap timer back to 0, so this penalty is all that the sum
    // holds.
    racer.penaltyTime = 3.0f;
    EXPECT_FLOAT_EQ(racer.CurrentTime(), 3.0f) << "a new race's penalty is pending again";
}

TEST_F(RacerTest, WithoutACarTheRaceCannotEnd) {
    racer.SetIcar(nullptr, nullptr);
    // GameOver has to cope with the missing car, and FinishState then stays false instead of
    // reporting a finish.
    racer.GameOver();
    EXPECT_FALSE(racer.FinishState());
}

TEST_F(RacerTest, ClearingTheResultsDropsEverySubscriber) {
    // Set-up subscribes nothing to checkpoints, so without this the last check would hold even if
    // clearing skipped that event.
    racer.CheckpointTriggerEvent.Add(this, [](Module::Core::CheckpointTrigger*) {});
    // A counted lap and a completed joker path give the fields values that clearing must visibly
    // undo.
    PassLapLine(1.0f, 60.0f);
    racer.jokerState = Complete;
    racer.ClearResults();
    EXPECT_EQ(racer.rank, 0);
    EXPECT_EQ(racer.laps, 0);
    EXPECT_FLOAT_EQ(racer.bestLapTime, 0.0f);
    EXPECT_EQ(racer.jokerState, None);
    EXPECT_TRUE(racer.LapTriggerEvent.IsEmpty());
    EXPECT_TRUE(racer.JokerTriggerEvent.IsEmpty());
    EXPECT_TRUE(racer.CheckpointTriggerEvent.IsEmpty());
}

TEST_F(RacerTest, ACarIdCountsAsDuplicatedFromItsSecondUseOnAndThePlayersCarAlways) {
    Module::Cars::Car playerCar;
    playerCar.id = 7;
    Module::Core::CarRacer player;
    player.car = &playerCar;
    Module::Core::CarRacer::player = &player;
    EXPECT_TRUE(Racer::IsDuplicatedCar(7));
    // Asking also records the id, so the first call for 3 answers no and the same call repeated
    // answers yes. The player's id answers yes at the first call.
    EXPECT_FALSE(Racer::IsDuplicatedCar(3));
    EXPECT_TRUE(Racer::IsDuplicatedCar(3));
    // The static pointer refers to a local of this test, so it is set back before that local is
    // destroyed.
    Module::Core::CarRacer::player = nullptr;
}

struct LaunchCase {
    ManualRevStatus player;
    float draw;
    ManualRevStatus rival;
};

class RivalLaunchTest : public RacerTest, public ::testing::WithParamInterface<LaunchCase> {};

// Seeds the race's source until its next draw falls on the wanted side of the thresholds.
void SeedForDraw(float wanted) {
    // The loop has no upper limit and ends at the first seed whose opening draw lies within 0.02
    // of the wanted value.
    for (std::uint32_t seed = 1;; ++seed) {
        engine::Random::Simulation().InitState(seed);
        // A separate generator with the same seed reveals the first draw without using it up, so
        // the simulation source still has that draw ahead of it.
        engine::Random probe(seed);
        const float draw = probe.Value();
        if (std::abs(draw - wanted) < 0.02f) {
            return;
        }
    }
}

TEST_P(RivalLaunchTest, ARivalsLaunchIsDrawnAgainstThePlayers) {
    SeedForDraw(GetParam().draw);
    // The argument is the player's launch, while the car receives the status drawn for the rival.
    racer.SetManualRevStatus(GetParam().player);
    EXPECT_EQ(car.revStatus, GetParam().rival);
}

// The same draw means different things for different players: against LowRPM, 0.1 gives LowRPM and
// 0.3 Success, while against Success, 0.3 gives Success, 0.5 LowRPM and 0.9 HighRPM. The limits
// fall somewhere between these draws.
INSTANTIATE_TEST_SUITE_P(Thresholds, RivalLaunchTest,
                         ::testing::Values(LaunchCase{ManualRevStatus::LowRPM, 0.1f, ManualRevStatus::LowRPM},
                                           LaunchCase{ManualRevStatus::LowRPM, 0.3f, ManualRevStatus::Success},
                                           LaunchCase{ManualRevStatus::Success, 0.3f, ManualRevStatus::Success},
                                           LaunchCase{ManualRevStatus::Success, 0.5f, ManualRevStatus::LowRPM},
                                           LaunchCase{ManualRevStatus::Success, 0.9f, ManualRevStatus::HighRPM}));

} // namespace
