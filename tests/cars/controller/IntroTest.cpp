#include "cars/controller/CollisionFixture.h"
#include "cars/modules/Inputs.h"
#include "cars/race/SpawnPlace.h"
#include "cars/wheels/Wheel.h"
#include "data/PlayerDB.h"
#include "engine/math/MathAssertions.h"
#include "engine/math/Random.h"
#include "foundation/events/Callbacks.h"
#include "support/LogCapture.h"
#include "support/ScopedService.h"

#include <cmath>

using engine::Vector3;
using Module::Cars::CarController;
using Module::Cars::RaceState;

namespace {

// A race type whose scene objects have an intro stop line.
class StopLineManager : public cars_test::FakeGameManager {
public:
    engine::Transform* stopLine = nullptr;
    engine::Transform* IntroStopLine() override { return stopLine; }
};

class IntroTest : public cars_test::RacingCarTest {
protected:
    void TearDown() override {
        Module::Core::Callbacks::onGameIntroComplete.Clear();
        RacingCarTest::TearDown();
    }

    // A car waiting at its start place for the intro.
    CarController& WaitingCar(bool player) {
        CarController& car = RacingCar(player);
        car.SetActiveFlag(false);
        car.SetState(RaceState::None);
        return car;
    }

    // A stop line the given distance ahead of the car's nose.
    static engine::Transform& StopLineAhead(const CarController& car, float metres) {
        engine::SceneObject& line = engine::SceneObject::Create("stop line");
        line.GetTransform().SetPosition(car.GetPosition() + Vector3(0, 3, metres));
        return line.GetTransform();
    }

    // The spawn's intro finish line, the given distance ahead of the car's nose.
    static engine::Transform& SpawnStopLineAhead(CarController& car, float metres) {
        engine::Transform& line = StopLineAhead(car, metres);
        Module::Core::SpawnPlace spawn;
        spawn.introFinishLine = &line;
        car.spawnpoint = spawn;
        return line;
    }

    // The player's car, racing, whose intro has not ended yet: the one the rivals copy.
    CarController& LeadingPlayer() {
        CarController& player = RacingCar(true, {0, 5, 20});
        player.introComplete = false;
        racer.controller = &player;
        Module::Core::CarRacer::player = &racer;
        return player;
    }

    // Moves the car so its nose is the given distance short of the stop line.
    static void PlaceShortOf(CarController& car, const engine::Transform& line, float metres) {
        const float nose = car.GetPosition().z - car.GetTransform().Position().z;
        car.GetTransform().SetPosition({0, 5, line.Position().z - metres - nose});
    }

    static float WheelTorque(const CarController& car) { return car.wheels->fl->motorTorque; }
    static float WheelBrake(const CarController& car) { return car.wheels->fl->brakeTorque; }
};

TEST_F(IntroTest, ThePlayersCarRollsToTheStopLineCuttingTorqueAndBrakingByDistance) {
    CarController& car = WaitingCar(true);
    engine::Transform& line = SpawnStopLineAhead(car, 10.0f);
    int completions = 0;
    Module::Core::Callbacks::onGameIntroComplete.Add(&completions, [&completions] { ++completions; });
    car.Rigid->SetAngularVelocity({0, 1, 0});

    // Rolling starts in the same frame: full torque but for the share of the torque distance (80 of 100).
    car.PlayIntro(0, 0);
    EXPECT_FALSE(car.introComplete);
    EXPECT_TRUE(car.inputs->gasPressed);
    EXPECT_EQ(car.inputs->accelInput, 1.0f);
    EXPECT_NEAR(Probe(car).introMotorTorque(), 1300.0f * 0.2f, 0.1f);
    EXPECT_EQ(Probe(car).introBrakeTorque(), 0.0f);
    EXPECT_NEAR(WheelTorque(car), 260.0f, 0.1f);
    EXPECT_TRUE(Near(car.Rigid->AngularVelocity(), Vector3::Zero()));

    // Within sqrt(80) m no torque, and braking that grows toward sqrt(50) m while the car rolls on.
    PlaceShortOf(car, line, 8.0f);
    car.Rigid->SetVelocity({0, 0, 3});
    RunFrames(1);
    EXPECT_NEAR(Probe(car).introMotorTorque(), 0.0f, 0.01f);
    EXPECT_NEAR(Probe(car).introBrakeTorque(), 1300.0f * 50.0f / 64.0f, 0.1f);
    EXPECT_NEAR(WheelBrake(car), 1300.0f * 50.0f / 64.0f, 0.1f);

    PlaceShortOf(car, line, 7.0f);
    car.Rigid->SetVelocity({0, 0, 3});
    RunFrames(1);
    EXPECT_NEAR(Probe(car).introBrakeTorque(), 1300.0f, 0.01f);
    EXPECT_FALSE(car.introComplete);

    // Past sqrt(50) m: one hard brake, then the intro is over.
    RunFrames(1);
    EXPECT_TRUE(car.introComplete);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(WheelTorque(car), 0.0f);
    EXPECT_EQ(WheelBrake(car), 3200.0f);
    EXPECT_EQ(Probe(car).introMotorTorque(), 0.0f);
    EXPECT_EQ(Probe(car).introBrakeTorque(), 0.0f);
}

// Between sqrt(50) and sqrt(80) m the car gets no torque: once it rests there it would wait for ever.
TEST_F(IntroTest, ACarAtRestBetweenTheTorqueAndBrakeDistancesCompletesItsIntro) {
    for (const bool rolledThere : {false, true}) {
        CarController& car = WaitingCar(true);
        engine::Transform& line = SpawnStopLineAhead(car, rolledThere ? 10.0f : 8.0f);
        int completions = 0;
        Module::Core::Callbacks::onGameIntroComplete.Add(&completions, [&completions] { ++completions; });

        car.PlayIntro(0, 0);
        if (rolledThere) {
            PlaceShortOf(car, line, 8.0f);
            car.Rigid->SetVelocity({0, 0, 3});
            RunFrames(2);
            EXPECT_FALSE(car.introComplete) << "still rolling";
            car.Rigid->SetVelocity(Vector3::Zero());
            RunFrames(1);
        }

        EXPECT_TRUE(car.introComplete) << rolledThere;
        EXPECT_EQ(completions, 1) << rolledThere;
        EXPECT_EQ(WheelBrake(car), 3200.0f) << rolledThere;
        Module::Core::Callbacks::onGameIntroComplete.Clear();
        car.DestroyCar();
        RunFrames(1);
    }
}

TEST_F(IntroTest, TheIntroWaitsItsDelaysOnGameTime) {
    CarController& car = WaitingCar(true);
    SpawnStopLineAhead(car, 5.0f);
    engine::Time::SetTimeScale(0.5f);

    car.PlayIntro(100, 300);
    RunSeconds(0.18f);
    EXPECT_FALSE(car.inputs->gasPressed);
    RunSeconds(0.04f);
    // Already within the brake distance: it stops at once and then waits.
    EXPECT_TRUE(car.inputs->gasPressed);
    EXPECT_FALSE(car.introComplete);
    RunSeconds(0.56f);
    EXPECT_FALSE(car.introComplete);
    RunSeconds(0.08f);
    EXPECT_TRUE(car.introComplete);
}

TEST_F(IntroTest, WithoutAFinishLineOnTheSpawnTheRaceTypesStopLineServes) {
    StopLineManager manager;
    const testing_support::ScopedService<Module::Core::GameManagerServices> installedGameManager(manager);
    CarController& car = WaitingCar(true);
    engine::Transform& line = StopLineAhead(car, 10.0f);
    manager.stopLine = &line;

    car.PlayIntro(0, 0);

    EXPECT_NEAR(Probe(car).introMotorTorque(), 260.0f, 0.1f);
}

TEST_F(IntroTest, WithNowhereToStopTheIntroIsLoggedAndStillCompletes) {
    testing_support::LogCapture log;
    CarController& car = WaitingCar(true);

    car.PlayIntro(0, 0);

    EXPECT_TRUE(car.introComplete);
    EXPECT_TRUE(log.Contains("no intro stop line"));
}

TEST_F(IntroTest, TheCarSoundIsOnHalfASecondIntoTheIntroWhenSoundEffectsAre) {
    for (const bool sfx : {false, true}) {
        PlayerDB::Settings().sfx = sfx;
        CarController& car = WaitingCar(false);
        sound->SetInited(true);
        sound->SetEnabled(!sfx);
        car.PlayIntro(0, 0);
        RunSeconds(0.48f);
        EXPECT_EQ(sound->Enabled(), !sfx);
        RunSeconds(0.04f);
        EXPECT_EQ(sound->Enabled(), sfx);
        car.DestroyCar();
        RunFrames(1);
    }
}

TEST_F(IntroTest, ARivalCopiesThePlayersMotionWithALagUntilThePlayersIntroEnds) {
    CarController& player = LeadingPlayer();
    CarController& rival = WaitingCar(false);
    engine::Random::SeedSimulation(7);

    rival.PlayIntro(0, 0);
    for (int frame = 0; frame < 5; ++frame) {
        player.Rigid->SetVelocity({0, 0, 10});
        player.Rigid->SetAngularVelocity({0, 1, 0});
        RunFrames(1);
    }
    // Each frame closes 12 % to 18 % of the gap: after five or six, 47 % to 70 % of the player's motion.
    const float copied = rival.Rigid->Velocity().z;
    EXPECT_GT(copied, 4.7f);
    EXPECT_LT(copied, 7.0f);
    EXPECT_GT(rival.Rigid->AngularVelocity().y, 0.47f);
    EXPECT_FALSE(rival.introComplete);

    player.introComplete = true;
    RunFrames(1);
    EXPECT_TRUE(rival.introComplete);
    EXPECT_TRUE(Near(rival.Rigid->Velocity(), Vector3::Zero()));
    EXPECT_TRUE(Near(rival.Rigid->AngularVelocity(), Vector3::Zero()));
}

TEST_F(IntroTest, ARivalWhoseCarIsSwitchedOffStopsCopyingWithoutCompleting) {
    CarController& player = LeadingPlayer();
    CarController& rival = WaitingCar(false);

    rival.PlayIntro(0, 0);
    rival.SetEnabled(false);
    player.Rigid->SetVelocity({0, 0, 10});
    RunFrames(3);

    EXPECT_FALSE(rival.introComplete);
    EXPECT_EQ(rival.Rigid->Velocity().z, 0.0f);
}

} // namespace
