/*
 * Feeds hand-made snapshot lists to a RaceReplayer and checks where it puts the car as time
 * passes. The fixture's Recorded fills a stopped recorder on the car's object, and the replayer
 * beside it uses those lists once Play is called. Play disables the car and makes its body
 * kinematic, so the position then comes from interpolated snapshots while the fixed steps advance
 * myTime, until complete is set. LerpSnapshots is static and is tested without a scene.
 */
#include "hud/replay/RaceReplayer.h"

#include "cars/controller/CarTest.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/Time.h"
#include "hud/replay/RaceRecorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace hud_test {
namespace {

using Module::Cars::Snapshot;
using Module::Replay::RaceRecorder;
using Module::Replay::RaceReplayer;
using Module::Replay::SnapshotReplayer;

Snapshot At(float x, float yaw = 0.0f) {
    Snapshot snapshot;
    snapshot.position = {x, 0.5f, 0.0f};
    snapshot.rotation = {0.0f, yaw, 0.0f};
    // RPM is tied to x so that a plain number can be checked for interpolation along with the
    // position.
    snapshot.RPM = 1000.0f * x;
    return snapshot;
}

TEST(SnapshotLerpTest, AnglesTurnTheShorterWayAndTheFlagsAndSlideComeFromTheLaterSnapshot) {
    struct Case {
        float from;
        float to;
        float t;
        float yaw;
    };
    // The turn is wrapped to the shorter arc and added to the starting angle without normalising
    // the result: 350 to 10 is +20, so halfway is 360, and 0 to 270 is -90, so halfway is -45. A t
    // outside 0 to 1 is clamped, hence 20 at -1 and 40 at 2.
    for (const Case& row :
         {Case{350.0f, 10.0f, 0.5f, 360.0f}, Case{10.0f, 350.0f, 0.5f, 0.0f}, Case{0.0f, 90.0f, 0.5f, 45.0f},
          Case{0.0f, 270.0f, 0.5f, -45.0f}, Case{20.0f, 40.0f, -1.0f, 20.0f}, Case{20.0f, 40.0f, 2.0f, 40.0f}}) {
        Snapshot from = At(0.0f, row.from);
        Snapshot to = At(2.0f, row.to);
        to.stopLightsOn = to.shifting = true;
        to.slideAmount = 0.7f;
        Snapshot interpolated;
        SnapshotReplayer::LerpSnapshots(interpolated, from, to, row.t);
        EXPECT_FLOAT_EQ(interpolated.rotation.y, row.yaw) << row.from << " -> " << row.to << " at " << row.t;
        EXPECT_TRUE(interpolated.stopLightsOn && interpolated.shifting);
        EXPECT_EQ(interpolated.slideAmount, 0.7f) << "taken whole, even at t 0";
    }
    Snapshot interpolated;
    SnapshotReplayer::LerpSnapshots(interpolated, At(0.0f), At(2.0f), 0.25f);
    EXPECT_FLOAT_EQ(interpolated.position.x, 0.5f);
    EXPECT_FLOAT_EQ(interpolated.RPM, 500.0f);
}

class RaceReplayerTest : public cars_test::CarTest {
protected:
    // A recorder holding the lists, no longer recording, and a replayer beside it.
    RaceReplayer& Recorded(std::vector<Snapshot> snapshots, std::vector<float> times) {
        RaceRecorder& recorder = car->GetSceneObject().AddComponent<RaceRecorder>();
        // Sampling and the tick are both ended before the lists go in, since a running recorder
        // would append its own samples to them.
        recorder.canRecord = false;
        recorder.DisposeFixedUpdate();
        recorder.snapshots = std::move(snapshots);
        recorder.times = std::move(times);
        return car->GetSceneObject().AddComponent<RaceReplayer>();
    }

    void SetUp() override {
        CarTest::SetUp();
        car = &SpawnCar();
    }

    Module::Cars::CarController* car = nullptr;
};

TEST_F(RaceReplayerTest, PlayWithoutARecorderDoesNothing) {
    RaceReplayer& replayer = car->GetSceneObject().AddComponent<RaceReplayer>();
    replayer.Play();
    EXPECT_TRUE(car->IsEnabled());
    EXPECT_FALSE(car->Rigid->IsKinematic());
    EXPECT_FALSE(replayer.IsFixedUpdateRunning());
}

TEST_F(RaceReplayerTest, TheCarHoldsTheFirstSnapshotBeforeItsTimeAndTheLastAtTheEnd) {
    RaceReplayer& replayer = Recorded({At(1.0f), At(2.0f), At(4.0f)}, {0.1f, 0.2f, 0.3f});
    replayer.Play();
    EXPECT_FALSE(car->IsEnabled());
    EXPECT_TRUE(car->Rigid->IsKinematic());
    // Two steps bring the clock to about 0.04 s, still short of the first time, 0.1.
    RunSteps(2);
    EXPECT_EQ(car->GetTransform().Position(), At(1.0f).position);
    RunSteps(6);
    // Between 0.1 and 0.2 s the car moves from x 1 to x 2, so a clock of 0.16 gives 1.6. The
    // expectation reads myTime itself, to stay independent of rounding in the clock.
    EXPECT_NEAR(car->GetTransform().Position().x, 1.0f + (replayer.myTime - 0.1f) / 0.1f, 1e-4f);
    // Sixteen steps in all reach about 0.32 s, past the last time, 0.3.
    RunSteps(8);
    EXPECT_TRUE(replayer.complete);
    EXPECT_EQ(replayer.lastSnapshot, At(4.0f));
    EXPECT_EQ(car->GetTransform().Position(), At(4.0f).position);
    RunSteps(1);
    EXPECT_FALSE(replayer.IsFixedUpdateRunning());
}

TEST_F(RaceReplayerTest, TheReplayClockFollowsTheGamesTime) {
    struct Case {
        float timeScale;
        float step;
        float replayed;
    };
    // The two times lie 100 s apart so that none of the one-second runs reaches the end and stops
    // the clock.
    RaceReplayer& replayer = Recorded({At(0.0f), At(100.0f)}, {0.0f, 100.0f});
    RunSteps(3);
    for (const Case& row :
         {Case{0.0f, 0.02f, 0.0f}, Case{0.1f, 0.02f, 0.1f}, Case{0.1f, 0.002f, 0.1f}, Case{1.0f, 0.02f, 1.0f}}) {
        // Play starts the clock again from zero; otherwise the rows would add up.
        replayer.Play();
        engine::Time::SetTimeScale(row.timeScale);
        engine::Time::SetFixedDeltaTime(row.step);
        RunSeconds(1.0f);
        // Within a 0.02 s step: the game time the accumulator held over from the row before.
        EXPECT_NEAR(replayer.myTime, row.replayed, 0.0201f) << "time scale " << row.timeScale << ", step " << row.step;
    }
    // The time scale and the step are global, so both are put back for the tests that follow.
    engine::Time::SetTimeScale(1.0f);
    engine::Time::SetFixedDeltaTime(engine::Time::DefaultFixedDeltaTime);
}

TEST_F(RaceReplayerTest, WithoutSnapshotsTheCarStaysAndWithOneItHoldsIt) {
    RaceReplayer& replayer = Recorded({}, {});
    const engine::Vector3 start = car->GetTransform().Position();
    replayer.Play();
    RunSteps(3);
    EXPECT_TRUE(replayer.complete);
    EXPECT_EQ(car->GetTransform().Position(), start);

    // The lists are replaced inside the same recorder, and the second Play picks them up. One
    // snapshot has no partner to interpolate with: the car is put there and the replay completes,
    // although the clock is far short of 0.5 s.
    car->GetSceneObject().GetComponent<RaceRecorder>()->snapshots = {At(3.0f)};
    car->GetSceneObject().GetComponent<RaceRecorder>()->times = {0.5f};
    replayer.Play();
    RunSteps(3);
    EXPECT_TRUE(replayer.complete);
    EXPECT_EQ(car->GetTransform().Position(), At(3.0f).position);
}

} // namespace
} // namespace hud_test
