/*
 * Drives a car over the test road and checks its gears, top speed, braking, cornering and flight
 * against bounds, and its repeatability against a second run. Each test starts a session through
 * Drive, advances it with Run, RunSteps or RunFrames, and reads the result from State. The two
 * repeatability tests call Restart between their runs, so that the second begins on a freshly
 * booted engine.
 */
#include "engine/time/GameFrame.h"
#include "engine/time/Time.h"
#include "tools/drive/TestRoadTest.h"

#include "cars/CarsComponents.h"
#include "cars/catalogue/CarDB.h"
#include "cars/modules/ControlsRecording.h"
#include "cars/modules/ControlsSource.h"
#include "cars/modules/Engine.h"
#include "cars/modules/Inputs.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "foundation/input/InputManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using Module::Cars::DriveCarState;

namespace {

// Each drive runs at the 30 and at the 60 frames/s option: the option paces only the drawing, so the car's per-frame
// logic (gearbox, inputs) sees the same game frames at both.
class DriveBehaviourTest : public cars_test::TestRoadTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        TestRoadTest::SetUp();
        engine::Time::SetTargetFrameRate(GetParam());
    }
    // A fresh engine at the same frame rate.
    void Restart() {
        // No fixture set-up runs between two drives of one test, so the rate, the components and
        // the buttons are set again here. The recording test arrives with Brake2Pressed still
        // true, and a held button must not leak into the next run.
        engine::Engine::Shutdown();
        engine::Engine::Boot();
        engine::Time::SetTargetFrameRate(GetParam());
        cars_test::RegisterComponents();
        InputManager::ResetState();
    }
    static int PerSecond() { return engine::GameFrame::PerSecond(); }
};

constexpr const char* FullThrottle = "0 1 0 0\n";

TEST_P(DriveBehaviourTest, AtFullThrottleTheCarShiftsUpThroughTheGearsAndSettlesAtItsTopSpeed) {
    struct Case {
        std::int32_t car;
        int level;
    };
    for (const Case& c : {Case{ClassicCar, 3}, Case{800001, 3}, Case{800001, 0}}) {
        Drive(FullThrottle, "Spawn", c.car, c.level);
        const float topSpeedKmh = Module::Cars::CarDB::GetCar(c.car)->GetUpgradeSpecs(c.level).topSpeedKMH;
        // The list starts with the gear at the spawn and grows only on a change, so a skipped
        // gear, a downshift or hunting between two gears makes it differ from 1 to 6.
        std::vector<int> gears{State().gear};
        float lastSpeed = 0.0f;
        for (int frame = 1; frame <= 45 * PerSecond(); ++frame) {
            RunFrames(1);
            const DriveCarState state = State();
            if (state.gear != gears.back()) {
                gears.push_back(state.gear);
            }
            // Speed is compared only at the end of each of the first eight seconds, so a short dip
            // within a second does not fail the test.
            if (frame % PerSecond() == 0 && frame <= 8 * PerSecond()) {
                EXPECT_GT(state.speedKmh, lastSpeed) << "still gaining speed at " << frame / PerSecond() << " s";
                lastSpeed = state.speedKmh;
            }
        }
        lastSpeed = State().speedKmh;
        EXPECT_EQ(gears, (std::vector<int>{1, 2, 3, 4, 5, 6})) << c.car << " level " << c.level;
        // The band is 3 % of the catalogue's top speed for this level: 6 km/h either way for a car
        // listed at 200.
        EXPECT_NEAR(lastSpeed, topSpeedKmh, 0.03f * topSpeedKmh) << c.car << " level " << c.level;
        Run(2.0f);
        EXPECT_NEAR(State().speedKmh, lastSpeed, 0.2f) << "settled";
        EXPECT_LT(std::abs(State().position.x), 0.5f) << "and ran straight";
    }
}

TEST_P(DriveBehaviourTest, FullBrakeStopsTheCarInAShortDistance) {
    Drive("0 1 0 0\n12 0 1 0\n", "Spawn", ClassicCar, 3);
    // Ends just where the script's brake command takes over, so the state read next is the speed
    // and place at which braking begins.
    Run(12.0f);
    const DriveCarState braking = State();
    ASSERT_GT(braking.speedKmh, 100.0f);
    float speed = braking.speedKmh;
    int frames = 0;
    // The drive torque of the step before the brake still pushes once.
    RunSteps(2);
    // The speed is tested first, so once the car has stopped, frames is exactly the number of
    // frames braked. A car that never stops leaves after ten seconds and fails the 8 s limit
    // below.
    while (speed > 0.5f && frames++ < 10 * PerSecond()) {
        RunFrames(1);
        ASSERT_LE(State().speedKmh, speed + 1e-3f) << "slowing all the way";
        speed = State().speedKmh;
    }
    EXPECT_LT(frames * FrameTime(), 8.0f);
    EXPECT_LT(State().position.z - braking.position.z, 120.0f);
    EXPECT_EQ(State().groundedWheels, 4);
}

TEST_P(DriveBehaviourTest, ASteadySteerDrivesACircle) {
    Drive("0 0.6 0 0\n3 0.6 0 0.6\n", "SpawnPad", ClassicCar, 0);
    // The steering starts at 3 s, which leaves twelve seconds to settle into a steady turn before
    // the sampling.
    Run(15.0f);
    std::vector<DriveCarState> lap;
    for (int i = 0; i < 10 * PerSecond(); ++i) {
        RunFrames(1);
        lap.push_back(State());
    }
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const DriveCarState& state : lap) {
        minX = std::min(minX, state.position.x);
        maxX = std::max(maxX, state.position.x);
        minZ = std::min(minZ, state.position.z);
        maxZ = std::max(maxZ, state.position.z);
    }
    const float centreX = 0.5f * (minX + maxX), centreZ = 0.5f * (minZ + maxZ);
    // The mean of half the width and half the depth: a path 40 wide and 44 deep gives 0.25 * 84 =
    // 21. The samples must span a whole turn, or their bounding box would not be centred on the
    // circle.
    const float radius = 0.25f * (maxX - minX + maxZ - minZ);
    EXPECT_GT(radius, 5.0f);
    EXPECT_LT(radius, 60.0f);
    for (const DriveCarState& state : lap) {
        const float distance = std::hypot(state.position.x - centreX, state.position.z - centreZ);
        ASSERT_NEAR(distance, radius, 0.1f * radius);
        ASSERT_NEAR(state.speedKmh, lap.front().speedKmh, 1.0f);
    }
}

TEST_P(DriveBehaviourTest, OffTheRampTheCarFliesAndLandsUpright) {
    Drive(FullThrottle, "SpawnRamp", ClassicCar, 3);
    float airborne = 0.0f, longest = 0.0f, highest = 0.0f;
    for (int i = 0; i < 12 * PerSecond() && State().position.z < 260.0f; ++i) {
        RunFrames(1);
        const DriveCarState state = State();
        // One wheel on the ground sets the time back to zero, so longest is a single unbroken
        // flight, not a sum of hops.
        airborne = state.groundedWheels == 0 ? airborne + FrameTime() : 0.0f;
        longest = std::max(longest, airborne);
        highest = std::max(highest, state.position.y);
    }
    EXPECT_GT(longest, 0.8f);
    EXPECT_GT(highest, 3.0f);
    const DriveCarState landed = State();
    EXPECT_EQ(landed.groundedWheels, 4);
    // The height of the car's rotated up axis is the cosine of its tilt, so 0.99 allows about 8
    // degrees.
    EXPECT_GT((landed.rotation * engine::Vector3::Up()).y, 0.99f);
    EXPECT_GT(landed.speedKmh, 60.0f);
}

TEST_P(DriveBehaviourTest, TheSameScriptTwiceGivesABitEqualRun) {
    const char* script = "0 1 0 0\n4 1 0 0.4\n7 0.3 0.5 -0.7 1\n9 1 0 0\n";
    const auto run = [&] {
        Drive(script, "SpawnPad", ClassicCar, 2);
        Run(14.0f);
        return State();
    };
    const DriveCarState first = run();
    Restart();
    const DriveCarState second = run();
    EXPECT_EQ(first, second);
    // Two cars that stood still would be equal too; this shows that the run had motion.
    EXPECT_GT(std::abs(first.angularVelocity.y) + first.speedKmh, 0.0f);
}

// The player at the on-screen buttons, recorded; the recording played into the same car from the same start drives
// the same run, bit for bit, and takes the same controls frame by frame.
TEST_P(DriveBehaviourTest, ARecordedDriveReplaysBitForBit) {
    Module::Cars::ControlsRecording recorded;
    Module::Cars::CarController* car = &Drive("", "SpawnPad", ClassicCar, 2);
    car->inputs->SetControlsSource(std::make_unique<Module::Cars::InputLayerControls>());
    car->inputs->RecordInto(&recorded);
    InputManager::Gas1Pressed = true;
    Run(3.0f);
    InputManager::SetSteeringRight(true);
    Run(1.5f);
    InputManager::Gas1Pressed = false;
    InputManager::Brake2Pressed = true;
    InputManager::Handbrake1Pressed = true;
    Run(1.0f);
    InputManager::SetSteeringRight(false);
    InputManager::Handbrake1Pressed = false;
    Run(2.0f);
    // Detached here, the recording covers just the four runs above: 3 + 1.5 + 1 + 2 = 7.5 s, with
    // one entry for each game frame.
    car->inputs->RecordInto(nullptr);
    const DriveCarState live = State();
    ASSERT_EQ(recorded.frames.size(), static_cast<std::size_t>(std::lround(7.5f / FrameTime())));

    Restart();
    Module::Cars::ControlsRecording replayed;
    car = &Drive("", "SpawnPad", ClassicCar, 2);
    car->inputs->SetControlsSource(std::make_unique<Module::Cars::RecordedControls>(recorded));
    car->inputs->RecordInto(&replayed);
    Run(7.5f);

    EXPECT_EQ(State(), live);
    // The second recording is taken while the first plays, so a dropped or shifted frame of
    // controls shows even if the cars ended alike.
    EXPECT_EQ(replayed, recorded);
    // Held at a standstill, the brake reverses: the player's path runs in full.
    EXPECT_LT(live.speedKmh, -1.0f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, DriveBehaviourTest, ::testing::Values(30, 60),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

} // namespace
