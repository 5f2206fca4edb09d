/*
 * Races the physically simulated car round the test circuit under the autopilot and checks that it
 * completes laps, that it takes the joker branch, and that a seeded run repeats exactly. Each test
 * begins with StartRace and then steps frames, mostly through DriveUntil, which tests its
 * predicate before each frame and fails once the road is no longer under the car.
 */
#include "cars/autopilot/AutopilotTest.h"
#include "engine/math/Random.h"
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using engine::Vector3;
using Module::Cars::CarController;
using Module::Core::CarRacer;

namespace {

using cars_test::FramesPerMinute;
using AutopilotTest = cars_test::AutopilotTest;

TEST_F(AutopilotTest, CompletesThreeLapsWithoutLeavingTheRoad) {
    CarController& car = StartRace(false);
    const float start = car.GetProgressDistance();
    const auto lapsDone = [&] { return std::floor((car.GetProgressDistance() - start) / Lap()); };
    EXPECT_TRUE(DriveUntil(car, 4 * FramesPerMinute, [&] { return lapsDone() >= 3.0f; }))
        << lapsDone() << " laps, " << car.GetProgressDistance() - start << " m";
}

TEST_F(AutopilotTest, TakesTheJokerBranchWhenTold) {
    CarController& car = StartRace(true);
    Module::Cars::WaypointTracker& tracker = *car.WP_Tracker;
    ASSERT_EQ(tracker.jokerRoute.Get(), joker);
    // Read before driving off: BranchProgress adds a lap when the branch lies behind the car, so a
    // call made after passing it would point to the next lap.
    const float branchAhead = BranchProgress(car);
    // The race core's joker trigger tells the car a little before the branch.
    ASSERT_TRUE(DriveUntil(car, FramesPerMinute, [&] { return car.GetProgressDistance() >= branchAhead - 8.0f; }));
    racer.jokerState = CarRacer::JokerState::Enter;
    tracker.ToJokerPath();

    const Vector3 enter = engine::SceneObject::Find("JokerEnter")->GetTransform().Position();
    const Vector3 exit = engine::SceneObject::Find("JokerExit")->GetTransform().Position();
    float closestEnter = 1e9f;
    float closestExit = 1e9f;
    // Runs as the predicate, so it samples the car once before each frame and keeps the smallest
    // distance to either gate. Just x and z count, which leaves height differences out.
    const auto passGates = [&] {
        const Vector3 at = car.GetTransform().Position();
        closestEnter = std::min(closestEnter, std::hypot(at.x - enter.x, at.z - enter.z));
        closestExit = std::min(closestExit, std::hypot(at.x - exit.x, at.z - exit.z));
        return !tracker.OnJokerPath();
    };
    EXPECT_TRUE(DriveUntil(car, FramesPerMinute, passGates)) << "joker progress " << tracker.jokerProgressDistance;
    EXPECT_LT(closestEnter, 4.0f);
    EXPECT_LT(closestExit, 4.0f);
    EXPECT_EQ(racer.jokerState, CarRacer::JokerState::Complete);

    // Back on the circuit it drives on round the lap.
    const float rejoined = car.GetProgressDistance();
    EXPECT_TRUE(DriveUntil(car, FramesPerMinute, [&] { return car.GetProgressDistance() > rejoined + 0.5f * Lap(); }));
}

// The state a run ends in, bit for bit.
struct RunState {
    // memcmp compares raw bytes, so a member that brings padding could make equal runs differ.
    Vector3 position;
    engine::Quaternion rotation;
    Vector3 velocity;
    float travelled;
    float realProgress;
};

TEST_F(AutopilotTest, AGoldenRunIsBitEqualTwice) {
    const auto run = [this] {
        // The road's roughness draws from the shared generator.
        engine::Random::SeedSimulation(2026);
        CarController& car = StartRace(false);
        const float start = car.GetProgressDistance();
        RunFrames(FramesPerMinute / 2);
        return RunState{car.GetTransform().Position(), car.GetTransform().Rotation(), car.Rigid->Velocity(),
                        car.GetProgressDistance() - start, car.GetRealProgressDistance()};
    };
    const RunState first = run();
    // A fresh engine and scene for the second run.
    TearDown();
    // GoogleTest still calls TearDown after the body, so this SetUp keeps the calls paired.
    SetUp();
    const RunState second = run();
    EXPECT_EQ(std::memcmp(&first, &second, sizeof(RunState)), 0)
        << first.position.x << "," << first.position.z << " vs " << second.position.x << "," << second.position.z;
    // Two runs in which the car stood still would also match.
    EXPECT_GT(first.travelled, 300.0f) << "the run went somewhere";
}

} // namespace
