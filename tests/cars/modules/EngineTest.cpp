/*
 * Puts a car on the test road and checks the engine's motor and brake torque, gear changes,
 * braking after the finish, levelling in the air and rolling-start boost. The torque and gearbox
 * tests write pedals, speeds and gears straight into the car and then ask the engine or update it
 * once, so the written values decide the result. The air and rolling-start tests let the
 * simulation run, since their results depend on elapsed time. Assist setting, game mode and player
 * racer live outside the car and are set before the engine is asked.
 */
#include "cars/modules/Engine.h"

#include "cars/modules/Inputs.h"
#include "cars/race/CarRacer.h"
#include "cars/wheels/Wheel.h"
#include "cars/wheels/Wheels.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "data/records/VehicleData.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/Time.h"
#include "support/ScopedService.h"
#include "tools/drive/TestRoadTest.h"

#include <algorithm>
#include <cmath>

#include <vector>

using Module::Cars::CarController;
using Module::Cars::Engine;
using Module::Cars::Wheel;

namespace {

class EngineTest : public cars_test::TestRoadTest {
protected:
    // A car at rest on the road with nothing pressed; the tests set the pedals and motion they need.
    CarController& Car() {
        CarController& car = Drive();
        // The second lets the car come to rest, and it also takes the engine past its first
        // gearbox update. The pedals are cleared afterwards so that nothing left by the run
        // reaches the test.
        Run(1.0f);
        Module::Cars::Inputs& inputs = *car.inputs;
        inputs.gasPressed = inputs.brakePressed = inputs.isReversing = false;
        inputs.accelInput = inputs.brakeInput = 0.0f;
        return car;
    }

    static std::vector<Wheel*> WheelsOf(const CarController& car) {
        return {car.wheels->fl.Get(), car.wheels->fr.Get(), car.wheels->rl.Get(), car.wheels->rr.Get()};
    }
};

TEST_F(EngineTest, BrakingAtAStandstillDrivesBackwards) {
    CarController& car = Car();
    Engine& engine = *car.engine;
    Module::Cars::Inputs& inputs = *car.inputs;
    struct Case {
        float forwardSpeed;
        float brake;
        float expectedShare;
    };
    // Below 1 m/s forwards the brake pedal drives backwards with half the wheel's motor torque,
    // scaled by the pedal: brake 0.5 at 0.9 m/s gives -0.5 x 0.5 = -0.25. At exactly 1 m/s the
    // pedal no longer drives, so the expected share is 0. Rolling backwards at 3 m/s still counts
    // as below the limit.
    for (const Case& c :
         {Case{0, 1, -0.5f}, Case{0.9f, 0.5f, -0.25f}, Case{-3, 1, -0.5f}, Case{1, 1, 0}, Case{8, 1, 0}}) {
        inputs.brakePressed = true;
        inputs.brakeInput = c.brake;
        car.localForwardVelocity = c.forwardSpeed;
        EXPECT_FLOAT_EQ(engine.GetMotorTorqueVsSpeed(), c.expectedShare * engine.MotorTorquePerWheel())
            << c.forwardSpeed << " m/s, brake " << c.brake;
    }
}

TEST_F(EngineTest, TheBrakeTorqueFollowsThePedalsAndTheDirection) {
    CarController& car = Car();
    Engine& engine = *car.engine;
    Module::Cars::Inputs& inputs = *car.inputs;
    // The expected values are shares of this full torque per wheel. With assists a pedal at 0.6
    // gives 0.6 of it, and without them 0.6 x 1.25 = 0.75. Gas against a backwards roll brakes by
    // the gas pedal's 0.7. Braking into reverse gives none, as the wheels would otherwise be held
    // against the motor.
    const float b = engine.BrakeTorquePerWheel();
    struct Case {
        const char* name;
        float forwardSpeed;
        bool gas;
        bool brake;
        bool reversing;
        bool assists;
        float expected;
    };
    const std::vector<Case> cases = {
        {"coasting forwards", 10, false, false, false, true, 0.003f * b},
        {"coasting backwards", -1, false, false, false, true, 0.2f * b},
        {"gas while rolling backwards", -1, true, false, false, true, 0.7f * b},
        {"braking with assists", 10, false, true, false, true, 0.6f * b},
        {"braking without assists", 10, false, true, false, false, 0.75f * b},
        {"braking into reverse", 0, false, true, true, true, 0},
    };
    for (const Case& c : cases) {
        car.localForwardVelocity = c.forwardSpeed;
        inputs.gasPressed = c.gas;
        inputs.accelInput = c.gas ? 0.7f : 0.0f;
        inputs.brakePressed = c.brake;
        inputs.brakeInput = c.brake ? 0.6f : 0.0f;
        inputs.isReversing = c.reversing;
        PlayerDB::Settings().assists = c.assists;
        // Writing the setting is a plain assignment, so the change is announced by hand before the
        // torque is read.
        PlayerDB::OnAssistStateChanged.Invoke();
        EXPECT_FLOAT_EQ(engine.GetBrakeTorque(), c.expected) << c.name;
    }
}

TEST_F(EngineTest, UntilTheFirstGearboxUpdateTheRatioIsFourteen) {
    // Drive is used instead of Car, whose second of running would already have replaced the
    // starting ratio.
    CarController& car = Drive();
    Engine& engine = *car.engine;
    EXPECT_EQ(engine.gearRatio, 14.0f);
    EXPECT_FLOAT_EQ(engine.MotorTorquePerWheel(), engine.maxMotorTorque * 0.25f * 14.0f * engine.effectiveGearRatio);
    car.velocityMagnitude = 5.0f;
    // Speed over circumference gives the wheel's turns, which the gear ratios and the scale turn
    // into engine speed, held between minRPM and maxRPM.
    EXPECT_FLOAT_EQ(engine.RPM(),
                    std::clamp(5.0f / engine.circumference * 14.0f * engine.effectiveGearRatio * engine.rpmScale,
                               engine.minRPM, engine.maxRPM));
    engine.Update(FrameTime());
    // The first update swaps the starting 14 for the ratio of the lowest gear.
    EXPECT_FLOAT_EQ(engine.gearRatio, engine.gearRatios[0]);
}

TEST_F(EngineTest, HeavyWheelspinHoldsTheUpshiftAndTheTopGearNeverShiftsUp) {
    CarController& car = Car();
    Engine& engine = *car.engine;
    int shifts = 0;
    engine.OnGearShift.Add(&shifts, [&shifts] { ++shifts; });
    struct Case {
        int gear;
        float skidTotal;
        int expectedGear;
    };
    const int top = static_cast<int>(engine.gearRatios.size()) - 1;
    // A skid total of 200 holds first gear and 150 lets it go, so the limit lies between them. The
    // last case has no skid, so the lack of a higher gear alone keeps it in place.
    for (const Case& c : {Case{0, 200, 0}, Case{0, 150, 1}, Case{2, 0, 3}, Case{top, 0, top}}) {
        engine.currentGear = c.gear;
        // Gear and ratio are set together because the speed below is worked out from the ratio. It
        // is the RPM formula solved for speed, so the engine turns at 0.95 of maxRPM in whichever
        // gear the case names.
        engine.gearRatio = engine.gearRatios[static_cast<std::size_t>(c.gear)];
        // Right at the shift point.
        car.velocityMagnitude = 0.95f * engine.maxRPM * engine.circumference /
                                (engine.gearRatio * engine.effectiveGearRatio * engine.rpmScale);
        car.localForwardVelocity = car.velocityMagnitude;
        car.wheels->SkidTotal = c.skidTotal;
        const int before = shifts;
        // A shift in the previous case leaves this flag set, as the last check of the loop shows.
        engine.isShifting = false;
        engine.Update(FrameTime());
        EXPECT_EQ(engine.currentGear, c.expectedGear) << "gear " << c.gear << ", skid " << c.skidTotal;
        // The difference is 1 for an upshift and 0 otherwise, so a change of gear must raise
        // exactly one event.
        EXPECT_EQ(shifts - before, c.expectedGear - c.gear);
        EXPECT_EQ(engine.isShifting, c.expectedGear != c.gear);
    }
}

TEST_F(EngineTest, AFinishedCarThatSlowsDownBrakesEveryWheelWith1500) {
    CarController& car = Car();
    // Full gas is held so that zero motor torque shows the finish overriding the pedal, not an
    // idle car.
    car.inputs->gasPressed = true;
    car.inputs->accelInput = 1.0f;
    car.finishStyle = Module::Cars::FinishStyle::SlowDown;
    car.SetState(Module::Cars::RaceState::Finished);
    car.engine->FixedUpdate(engine::Time::FixedDeltaTime());
    for (const Wheel* wheel : WheelsOf(car)) {
        EXPECT_EQ(wheel->motorTorque, 0.0f);
        EXPECT_EQ(wheel->brakeTorque, 1500.0f);
    }
}

TEST_F(EngineTest, InTheAirTheLevellingGrowsToFullStrengthOverOneSecond) {
    struct Case {
        float seconds;
        float expected;
    };
    // The factor is twice the seconds in the air, kept between 0 and 2: 0.25 s gives 0.5, and both
    // 1 s and 4 s give 2. A negative time gives 0.
    for (const Case& c : {Case{-1, 0}, Case{0, 0}, Case{0.25f, 0.5f}, Case{0.5f, 1}, Case{1, 2}, Case{4, 2}}) {
        EXPECT_FLOAT_EQ(Engine::AirStabilisationFactor(c.seconds), c.expected) << c.seconds;
    }
    CarController& car = Car();
    // Zero stands for a car that is not in the air.
    EXPECT_EQ(car.engine->startFlyTime, 0.0f);
    // Thrown up on its side, it is pulled level (the pull has no damping of its own, so it swings through).
    car.GetTransform().SetPositionAndRotation({0, 40, 0}, engine::Quaternion::Euler(0, 0, 50));
    car.Rigid->SetVelocity(engine::Vector3::Zero());
    // Taken before the run, so it can be compared with the game time at which the engine noticed
    // the car had left the ground.
    const double launched = engine::Time::GameTime();
    Run(0.1f);
    EXPECT_NEAR(car.engine->startFlyTime, launched, 0.05);
    Run(0.1f);
    // Tilted by 50 degrees, the up vector starts with a y of about 0.64; above 0.9 means within
    // about 26 degrees of level.
    EXPECT_GT(car.GetTransform().Up().y, 0.9f) << "from " << std::cos(50.0f * engine::math::Deg2Rad);
    // Back on four wheels the spell in the air is over.
    car.GetTransform().SetPositionAndRotation({0, 0.2f, 0}, engine::Quaternion::Identity());
    car.Rigid->SetVelocity(engine::Vector3::Zero());
    // Spin left over from the levelling could tip the car again, so it is cleared along with the
    // speed.
    car.Rigid->SetAngularVelocity(engine::Vector3::Zero());
    Run(1.0f);
    EXPECT_EQ(car.wheels->GroundedWheels(), 4);
    EXPECT_EQ(car.engine->startFlyTime, 0.0f);
}

// The versus answer of the current game mode, for the rolling start.
class VersusMode : public cars_test::FakeGameMode {
public:
    bool vs = false;
    bool IsVSMode() override { return vs; }
};

TEST_F(EngineTest, AGoodRollingStartBoostsTheTorqueByWhoIsDrivingThenFadesToOne) {
    VersusMode mode;
    // Declared after mode, so the installed service is taken down before the object it refers to.
    const testing_support::ScopedService<Module::Core::GameModeServices> installedGameMode(mode);
    Module::Core::CarRacer player;
    Module::Core::CarRacer rival;
    Module::Core::CarRacer::player = &player;
    struct Case {
        const char* name;
        bool isPlayer;
        bool vs;
        int playerLevel;
        int rivalLevel;
        Module::Core::ManualRevStatus status;
        float expected;
        float fade;
    };
    using Module::Core::ManualRevStatus;
    // A rival's boost depends on how far its upgrade level lies below the player's: level gives
    // 1.45, one below 1.66, two below 1.75, and above the player 1.55. Revving too high or too low
    // gives 1, with nothing to fade.
    const std::vector<Case> cases = {
        {"player", true, false, 0, 0, ManualRevStatus::Success, 1.5f, 0.5f},
        {"player in versus", true, true, 0, 0, ManualRevStatus::Success, 2.0f, 0.5f},
        {"player revving too high", true, false, 0, 0, ManualRevStatus::HighRPM, 1.0f, 0},
        {"rival at the player's level", false, false, 2, 2, ManualRevStatus::Success, 1.45f, 1},
        {"rival two levels below", false, false, 3, 1, ManualRevStatus::Success, 1.75f, 0.65f},
        {"rival one level below", false, false, 2, 1, ManualRevStatus::Success, 1.66f, 0.65f},
        {"rival above the player", false, false, 1, 2, ManualRevStatus::Success, 1.55f, 1},
        {"rival revving too low", false, false, 1, 2, ManualRevStatus::LowRPM, 1.0f, 0},
    };
    for (const Case& c : cases) {
        CarController& car = Car();
        car.SetIsPlayer(c.isPlayer);
        mode.vs = c.vs;
        player.carUpgradeLevel = c.playerLevel;
        rival.carUpgradeLevel = c.rivalLevel;
        // The levels and the racer have to be in place before the rev status is set, because the
        // boost is checked straight after that call.
        car.SetRacerData(c.isPlayer ? static_cast<Module::Core::CarRacer*>(&player) : &rival);
        car.engine->SetManualRevStatus(c.status);
        EXPECT_FLOAT_EQ(car.engine->revStartMult, c.expected) << c.name;
        // The player's engine sound ramps from twice its idle; a rival's sound follows its engine at once.
        EXPECT_FLOAT_EQ(car.engine->_soundRPM, c.isPlayer ? 2.0f * car.engine->minRPM : 0.0f) << c.name;
        // Held for the fade's length, then eased back to exactly one over as long again.
        Run(c.fade * 0.9f);
        EXPECT_FLOAT_EQ(car.engine->revStartMult, c.expected) << c.name;
        // With a fade of 0.5 the first check comes at 0.45 s, still inside the hold. This run adds
        // 0.7 s and ends at 1.15 s, past the 1 s that hold and easing take together. The extra 0.1
        // s gives a fade of 0 some time to run too.
        Run(c.fade * 1.2f + 0.1f);
        EXPECT_EQ(car.engine->revStartMult, 1.0f) << c.name;
        // The racers are locals shared by all cases, so the car lets go of its racer before it is
        // destroyed.
        car.SetRacerData(nullptr);
        car.DestroyCar();
        RunFrames(1);
    }
}

} // namespace
