/*
 * Checks how a car's driver inputs are worked out from the assists, the input layer and the car's
 * own state, such as turbo, speed factor, skid and wear. The autopilot cases set these sources by
 * hand and call Update themselves, so the result of a single frame can be compared exactly. The
 * cases with the player at the wheel put the car on the player loop and let game time pass,
 * because their rules count seconds. InputManager holds static state, so a press stays in force
 * until the test changes it.
 */
#include "cars/modules/Inputs.h"

#include "cars/controller/CarTest.h"
#include "cars/modules/Assists.h"
#include "cars/modules/SkidCalculus.h"
#include "cars/wheels/Wheel.h"
#include "cars/wheels/Wheels.h"
#include "engine/time/Time.h"
#include "foundation/input/InputManager.h"

#include <memory>
#include <string>

using Module::Cars::CarController;
using Module::Cars::Driver;
using Module::Cars::Inputs;
using Module::Cars::RaceState;

namespace {

class InputsTest : public cars_test::CarTest {
protected:
    // A car with initialised, enabled inputs and assists.
    CarController& Car(bool player, Driver driver) {
        // The player flag has to be set before the inputs are initialised, because Initialize
        // already depends on it: it works out the wear pull for a player's car only. The assists
        // come first, since the inputs read them in Update.
        CarController& car = SpawnCar({0, 0, 0});
        car.SetIsPlayer(player);
        car.driver = driver;
        car.assists->Initialize(&car);
        car.assists->SetEnabled(true);
        car.inputs->Initialize(&car);
        car.inputs->SetEnabled(true);
        return car;
    }

    // The player's car ticked by the player loop while it waits, which runs its inputs every frame; past the first
    // second, so the last handled hit (at time 0) no longer holds the handbrake off.
    CarController& PlayerOnTheLoop() {
        CarController& car = Car(true, Driver::Player);
        car.assists->SetEnabled(false);
        car.RunUpdateManual();
        RunFrames(60);
        return car;
    }
};

// The gas is held and the steering is at full lock in the input layer for the whole test, so a
// value leaking in from there would show up in each row and in userAccelInput, which has to stay
// 0.
TEST_F(InputsTest, TheAutopilotCopiesTheAssistsAndNeverReadsTheInputLayer) {
    struct Case {
        float accel;
        float brake;
        float steer;
        float manualRev;
        float expectedAccel;
        float expectedBrake;
        float expectedSteer;
        bool gas;
        bool braking;
    };
    // The rows cover, in order: plain copying; the brake winning over the gas, as 0.6 gas with 0.3
    // brake counts as braking only; a throttle of 0.04, which is copied but too small to count as
    // pressed; a manual rev of 1 replacing the weaker throttle of 0.2; and clamping, where 2.0,
    // 1.5 and -3.0 become 1, 1 and -1.
    const Case cases[] = {
        {0.7f, 0.0f, -0.4f, 0.0f, 0.7f, 0.0f, -0.4f, true, false},
        {0.6f, 0.3f, 0.2f, 0.0f, 0.6f, 0.3f, 0.2f, false, true},
        {0.04f, 0.0f, 0.0f, 0.0f, 0.04f, 0.0f, 0.0f, false, false},
        {0.2f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, true, false},
        {2.0f, 1.5f, -3.0f, 0.0f, 1.0f, 1.0f, -1.0f, false, true},
    };
    InputManager::Gas1Pressed = true;
    InputManager::SetSteeringInput(1.0f);
    CarController& car = Car(false, Driver::AutoPilot);
    for (const Case& c : cases) {
        car.assists->AccelInput = c.accel;
        car.assists->BrakeInput = c.brake;
        car.assists->SteeringInput = c.steer;
        car.inputs->manualRevInput = c.manualRev;

        car.inputs->Update(FrameTime());

        const Inputs& inputs = *car.inputs;
        EXPECT_FLOAT_EQ(inputs.accelInput, c.expectedAccel) << c.accel;
        EXPECT_FLOAT_EQ(inputs.brakeInput, c.expectedBrake) << c.brake;
        EXPECT_FLOAT_EQ(inputs.steeringInput, c.expectedSteer) << c.steer;
        EXPECT_EQ(inputs.gasPressed, c.gas) << c.accel;
        EXPECT_EQ(inputs.brakePressed, c.braking) << c.brake;
        EXPECT_FLOAT_EQ(inputs.userAccelInput, 0.0f);
    }
}

// The assists are switched off after the setup, so a single Update of an autopilot car has to be
// what turns them on again.
TEST_F(InputsTest, TheAutopilotEnablesTheAssists) {
    CarController& car = Car(false, Driver::AutoPilot);
    car.assists->SetEnabled(false);
    car.inputs->Update(FrameTime());
    EXPECT_TRUE(car.assists->Enabled());
}

// A finished player's car is driven by the autopilot, and the finish style decides whether the
// assists are heard. SlowDown replaces their throttle of 0.9 and steering of -0.3 with fixed
// values of 0 and 0.8 and a full brake; Drive passes the assists' values through.
TEST_F(InputsTest, AFinishedPlayerSlowingDownHoldsSteeringThrottleAndBrake) {
    struct Case {
        Module::Cars::FinishStyle style;
        float accel;
        float brake;
        float steer;
    };
    for (const Case& c : {Case{Module::Cars::FinishStyle::SlowDown, 0.0f, 1.0f, 0.8f},
                          Case{Module::Cars::FinishStyle::Drive, 0.9f, 0.0f, -0.3f}}) {
        CarController& car = Car(true, Driver::AutoPilot);
        car.finishStyle = c.style;
        car.SetState(RaceState::Finished);
        car.assists->AccelInput = 0.9f;
        car.assists->SteeringInput = -0.3f;

        car.inputs->Update(FrameTime());

        EXPECT_FLOAT_EQ(car.inputs->accelInput, c.accel);
        EXPECT_FLOAT_EQ(car.inputs->brakeInput, c.brake);
        EXPECT_FLOAT_EQ(car.inputs->steeringInput, c.steer);
        car.DestroyCar();
    }
}

// The waits bracket the half second from both sides: after 0.4 s the car is still only braking,
// after 0.6 s it reverses. While it reverses the stop lights are off, although the brake button is
// still held.
TEST_F(InputsTest, HoldingTheBrakeAtStandstillReversesAfterHalfASecond) {
    CarController& car = PlayerOnTheLoop();
    InputManager::Brake1Pressed = true;

    RunSeconds(0.4f);
    EXPECT_TRUE(car.inputs->brakePressed);
    EXPECT_FALSE(car.inputs->isReversing);
    RunSeconds(0.2f);
    EXPECT_TRUE(car.inputs->isReversing);
    EXPECT_FALSE(car.inputs->stopLightsOn);

    // Releasing the brake ends it; pressing it again at standstill reverses at once.
    InputManager::Brake1Pressed = false;
    RunSeconds(0.3f);
    EXPECT_FALSE(car.inputs->isReversing);
    InputManager::Brake1Pressed = true;
    // Far shorter than the half second, so this passes only if the second press skips the wait
    // that the first one had to sit out.
    RunSeconds(0.06f);
    EXPECT_TRUE(car.inputs->isReversing);

    // The gas ends it too.
    InputManager::Gas1Pressed = true;
    InputManager::Brake1Pressed = false;
    RunFrames(1);
    EXPECT_FALSE(car.inputs->isReversing);
}

// The pull is a share of 1 - condition x 0.32 / 0.11, scaled by 0.8 for tyres and by 0.6 for the
// drivetrain. Tyres at 0.1 give (1 - 0.291) x 0.8 = 0.567 to the negative side; a drivetrain at
// 0.2 gives 0.418 x 0.6 = 0.251 to the positive side.
TEST_F(InputsTest, WornTyresOrDrivetrainPullTheSteeringToOneSide) {
    struct Case {
        float tyres;
        float drivetrain;
        float side;
        float pull;
    };
    // When both are worn to 0.2 the tyres decide the side and the strength. Without enough wear
    // the pull is 0, but the side still reads -1, so the side alone does not tell whether there is
    // a pull.
    const Case cases[] = {
        {0.1f, 0.5f, -1.0f, -0.567f},
        {0.5f, 0.2f, 1.0f, (1.0f - 0.2f * 0.32f / 0.11f) * 0.6f},
        {0.2f, 0.2f, -1.0f, -(1.0f - 0.2f * 0.32f / 0.11f) * 0.8f},
        {0.4f, 0.5f, -1.0f, 0.0f},
        {1.0f, 1.0f, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Module::Core::CarRacer racer;
        // The drivetrain is the second condition and the tyres are the third, the reverse of the
        // order in Case.
        racer.conditions = {1.0f, c.drivetrain, c.tyres, 1.0f};
        CarController& car = SpawnCar();
        car.SetIsPlayer(true);
        car.SetRacerData(&racer);

        // The pull is worked out in Initialize, so the player flag and the racer's data have to be
        // in place before this call.
        car.inputs->Initialize(&car);

        EXPECT_FLOAT_EQ(car.inputs->conditionLoseSteeringSide, c.side) << c.tyres << " " << c.drivetrain;
        EXPECT_NEAR(car.inputs->conditionLoseSteering, c.pull, 1e-3f) << c.tyres << " " << c.drivetrain;
        // The car was given a pointer to this round's racer, so it is destroyed before the racer
        // goes out of scope.
        car.DestroyCar();
    }
}

// Tyres at 0.1 would pull a player's car by 0.567; this car is not marked as the player's, so the
// same wear leaves its steering alone.
TEST_F(InputsTest, ARivalGetsNoWearPull) {
    Module::Core::CarRacer racer;
    racer.conditions = {1.0f, 0.5f, 0.1f, 1.0f};
    CarController& car = SpawnCar();
    car.SetRacerData(&racer);
    car.inputs->Initialize(&car);
    EXPECT_FLOAT_EQ(car.inputs->conditionLoseSteering, 0.0f);
}

// IsTurboTimeout being false means that a boost is in force. The assists ask for no throttle here,
// so accelInput shows the turbo's share alone: 1 during the boost, then the fading TurboInput.
// With a frame of 1/60 s that is about 0.983 after one frame and 0.967 after two.
TEST_F(InputsTest, TheTurboHoldsFullThrottleAndTheHandbrakeOffThenFades) {
    CarController& car = Car(false, Driver::AutoPilot);
    car.inputs->HandbrakeActive = true;
    car.IsTurboTimeout = false;
    car.inputs->Update(FrameTime());
    EXPECT_FLOAT_EQ(car.inputs->accelInput, 1.0f);
    EXPECT_FALSE(car.inputs->HandbrakeActive);

    // Each frame keeps one minus the frame's length of the rest.
    car.IsTurboTimeout = true;
    const float kept = 1.0f - FrameTime();
    car.inputs->Update(FrameTime());
    EXPECT_FLOAT_EQ(car.inputs->TurboInput, kept);
    EXPECT_FLOAT_EQ(car.inputs->accelInput, kept);
    car.inputs->Update(FrameTime());
    EXPECT_FLOAT_EQ(car.inputs->TurboInput, kept * kept);
}

TEST_F(InputsTest, TheFrontWheelsSteerByTheCurveOfSpeed) {
    struct Case {
        float speedFactor;
        float turboSteering;
        float angle;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 21.4f},
        {0.5f, 1.0f, 21.4f * 0.56f},
        {1.0f, 1.0f, 21.4f * 0.12f},
        {0.0f, 0.82f, 21.4f * 0.82f},
        // A steering scale of 0 counts as 1.
        {0.0f, 0.0f, 21.4f},
    };
    CarController& car = Car(false, Driver::AutoPilot);
    for (const Case& c : cases) {
        car.SpeedFactor = c.speedFactor;
        car.turboSteering = c.turboSteering;
        car.assists->SteeringInput = 1.0f;
        car.inputs->Update(FrameTime());
        EXPECT_NEAR(car.inputs->steerAngle, c.angle, 1e-3f) << c.speedFactor;
        EXPECT_NEAR(car.wheels->fl->steerAngle, c.angle, 1e-3f);
        EXPECT_NEAR(car.wheels->fr->steerAngle, c.angle, 1e-3f);
        EXPECT_FLOAT_EQ(car.wheels->rl->steerAngle, 0.0f);
    }
}

// HandbrakePressed follows the button, while HandbrakeActive outlives it. The checks at 0.9 s and
// 1.1 s after the release bracket the one-second hold.
TEST_F(InputsTest, AManualHandbrakeTapHoldsForASecondAfterRelease) {
    CarController& car = PlayerOnTheLoop();
    ASSERT_TRUE(car.inputs->HandbrakeManual());
    InputManager::Handbrake1Pressed = true;
    RunFrames(1);
    EXPECT_TRUE(car.inputs->HandbrakePressed);
    EXPECT_TRUE(car.inputs->HandbrakeActive);

    InputManager::Handbrake1Pressed = false;
    RunSeconds(0.9f);
    EXPECT_FALSE(car.inputs->HandbrakePressed);
    EXPECT_TRUE(car.inputs->HandbrakeActive);
    RunSeconds(0.2f);
    EXPECT_FALSE(car.inputs->HandbrakeActive);
}

// A road's own handbrake duration is used when it has one; a duration of 0 falls back to a hold of
// 2 s.
TEST_F(InputsTest, TheAutomaticHandbrakeNeedsFullCautionAndFullSkidAndHoldsForTheRoadsTime) {
    struct Case {
        float roadDuration;
        float hold;
    };
    for (const Case& c : {Case{1.0f, 1.0f}, Case{0.0f, 2.0f}}) {
        auto road = std::make_shared<Module::Cars::RoadSurface>();
        road->handbrakeDuration = c.roadDuration;
        cars_test::EditTrack().roads[static_cast<std::size_t>(RoadTag::Road)] = road;
        CarController& car = Car(false, Driver::AutoPilot);
        // Moves the clock past the last handled hit at time 0, which would otherwise still hold
        // the handbrake off.
        RunSeconds(1.2f);

        car.skidCalculus->skidCoef = 1.0f;
        car.assists->cautious = 0.5f;
        car.inputs->Update(FrameTime());
        EXPECT_FALSE(car.inputs->HandbrakePressed) << "without full caution";

        car.assists->cautious = 1.0f;
        car.inputs->Update(FrameTime());
        EXPECT_TRUE(car.inputs->HandbrakePressed);
        EXPECT_TRUE(car.inputs->HandbrakeActive);
        EXPECT_FLOAT_EQ(car.inputs->_handbrakeDuration, c.hold);

        // With the skid gone the condition for pulling the handbrake no longer holds, so from here
        // on only the hold time can keep it active. It is checked five frames before the hold runs
        // out and again 0.2 s later.
        car.skidCalculus->skidCoef = 0.0f;
        RunFrames(engine::GameFrame::In(c.hold) - 5);
        car.inputs->Update(FrameTime());
        EXPECT_TRUE(car.inputs->HandbrakeActive) << c.roadDuration;
        RunSeconds(0.2f);
        car.inputs->Update(FrameTime());
        EXPECT_FALSE(car.inputs->HandbrakeActive) << c.roadDuration;
        car.DestroyCar();
    }
}

// The drift game mode and the track's multiplier are set before the car is made, because enabling
// the inputs is what reads them. Switching them off and on again after the track has changed to
// 2.0 must keep the 1.3 from the first time.
TEST_F(InputsTest, TheDriftSteeringScaleIsFixedByTheFirstEnablingOnly) {
    gameMode.driftType = true;
    Module::Cars::TrackView& track = cars_test::EditTrack();
    track.driftMultiplier = 1.3f;
    CarController& car = Car(false, Driver::AutoPilot);
    EXPECT_FLOAT_EQ(car.inputs->driftTypeMult, 1.3f);

    track.driftMultiplier = 2.0f;
    car.inputs->SetEnabled(false);
    car.inputs->SetEnabled(true);
    EXPECT_FLOAT_EQ(car.inputs->driftTypeMult, 1.3f);
}

} // namespace
