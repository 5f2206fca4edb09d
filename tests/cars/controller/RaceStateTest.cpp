/*
 * Checks how the car controller moves between race states and what each change does to its
 * modules, rigid body and sound. Most tests start from a racing car and call SetState, SetPaused,
 * SetActive or the tutorial methods directly, then run frames only where something is timed. To
 * see a start, a test first clears the active flag and sets the state to None, because SetActive
 * and StartTutorial are then a real change to Started.
 */
#include "cars/controller/CollisionFixture.h"
#include "cars/modules/AI.h"
#include "cars/modules/Assists.h"
#include "cars/modules/Engine.h"
#include "cars/modules/Inputs.h"
#include "cars/race/CarRacer.h"
#include "cars/services/GameManagerServices.h"
#include "data/PlayerDB.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/math/MathAssertions.h"
#include "foundation/constants/Layers.h"

#include <cmath>
#include <numbers>

using engine::Vector3;
using Module::Cars::CarController;
using Module::Cars::Driver;
using Module::Cars::RaceState;

namespace {

class RaceStateTest : public cars_test::RacingCarTest {
protected:
    static bool Ignoring(CarController& car) {
        // Reads the layer of the collider's object, since that layer is what ignoring collisions
        // changes.
        return Probe(car).carCollider()->GetSceneObject().Layer() == Module::Core::Layers::IgnoreCarCollision();
    }
};

TEST_F(RaceStateTest, SettingTheStateTheCarHasDoesNothing) {
    CarController& car = RacingCar(true);
    car.engine->maxMotorTorque = 1000.0f;
    // Serves as a marker: a real state change would switch ignoring off, so its survival shows
    // that the repeated state was dropped.
    car.SetIgnoreCollision(true);

    car.SetState(RaceState::Started);
    EXPECT_TRUE(Ignoring(car));

    // A real change ends collision ignoring, and leaving the drift zone cuts the torque.
    car.SetState(RaceState::OutOfDriftZone);
    EXPECT_FALSE(Ignoring(car));
    EXPECT_FLOAT_EQ(car.engine->maxMotorTorque, 550.0f);
    car.SetState(RaceState::OutOfDriftZone);
    // If the cut ran again as a factor of 0.55, the torque would be 302.5 instead of 550.
    EXPECT_FLOAT_EQ(car.engine->maxMotorTorque, 550.0f);
}

TEST_F(RaceStateTest, PausingAndResumingAtOnceRestoresTheExactMotion) {
    CarController& car = RacingCar(true);
    const Vector3 velocity(3.1234567f, -0.75f, 17.654321f);
    const Vector3 spin(0.1f, -1.3f, 0.0421f);
    car.Rigid->SetVelocity(velocity);
    car.Rigid->SetAngularVelocity(spin);

    car.SetPaused(true, false, {});
    EXPECT_TRUE(car.Paused() && car.Rigid->IsKinematic());
    RunFrames(10);
    car.SetPaused(false, false, {});

    EXPECT_FALSE(car.Paused() || car.Rigid->IsKinematic());
    // Compared without a tolerance: the motion has to be stored and written back, because a
    // kinematic body does not keep it through the ten frames.
    EXPECT_EQ(car.Rigid->Velocity(), velocity);
    EXPECT_EQ(car.Rigid->AngularVelocity(), spin);
}

TEST_F(RaceStateTest, ASmoothPauseEasesTheCarToRestOnRealTimeThenHoldsIt) {
    CarController& car = RacingCar(true);
    car.Rigid->SetVelocity({0, 0, 10});
    int completed = 0;
    // Game time stands still, so an ease that counted scaled time would not finish.
    engine::Time::SetTimeScale(0.0f);

    Callback<> onPaused;
    onPaused.Add(&completed, [&completed] { ++completed; });
    car.SetPaused(true, true, onPaused);
    RunSeconds(0.2f);
    // The ease is still running after 0.2 s and done after 0.32 s. Until then the body stays
    // dynamic and the callback is held back.
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(car.Rigid->IsKinematic());
    RunSeconds(0.12f);

    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(car.Rigid->IsKinematic());
    EXPECT_TRUE(sound->paused);
    // The velocity kept for resuming is the one from before the ease, not the zero it ends on.
    EXPECT_EQ(Probe(car).beforeVelocity(), Vector3(0, 0, 10));
}

TEST_F(RaceStateTest, TheGameResumingOnlyWakesACarThatIsNotRacing) {
    for (const RaceState state : {RaceState::Started, RaceState::None}) {
        CarController& car = RacingCar(true);
        // For Started this changes nothing, as the car already races; only None makes it a car
        // that the resume event wakes.
        car.SetState(state);
        car.SetPaused(true);
        sound->paused = true;

        Module::Core::GameManagerServices::OnGameWillResume.Invoke();

        EXPECT_EQ(car.Paused(), state != RaceState::None);
        EXPECT_EQ(sound->paused, state != RaceState::None);
        car.DestroyCar();
        RunFrames(1);
    }
}

TEST_F(RaceStateTest, TheStartRampBuildsTheDustOverThreeSecondsOfThrottleOnly) {
    CarController& car = RacingCar(true);
    car.SetActiveFlag(false);
    car.SetState(RaceState::None);
    Probe(car).deltaTime() = FrameTime();

    car.SetActive(true, Driver::Player);
    EXPECT_EQ(car.State(), RaceState::Started);
    EXPECT_EQ(car.driver, Driver::Player);
    ASSERT_TRUE(car.visualsManipulating);

    // Two seconds without throttle neither raise the dust nor use up any of the ramp's three
    // seconds.
    car.inputs->accelRaw = 0.0f;
    RunSeconds(2.0f);
    EXPECT_EQ(car.ParticleFactor, 0.0f);
    EXPECT_TRUE(car.visualsManipulating);

    // Half throttle for 1.5 s: half way from the throttle to 1 on an in-sine ease.
    car.inputs->accelRaw = -0.5f;
    RunSeconds(1.5f);
    // At 1.5 of 3 s the ease gives 1 - cos(45°) = 0.293, so the factor is 0.5 + 0.5 * 0.293 =
    // 0.646. The throttle counts by its size: -0.5 works like 0.5.
    EXPECT_NEAR(car.ParticleFactor, 0.5f + 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> / 4.0f)), 1e-3f);
    car.inputs->accelRaw = 0.0f;
    RunSeconds(1.0f);
    EXPECT_TRUE(car.visualsManipulating);

    car.inputs->accelRaw = 1.0f;
    // Throttle time is now 1.5 + 1.48 = 2.98 s, just short of the end; the next 0.06 s take it to
    // 3.04 s.
    RunSeconds(1.48f);
    EXPECT_TRUE(car.visualsManipulating);
    RunSeconds(0.06f);
    EXPECT_FALSE(car.visualsManipulating);
}

TEST_F(RaceStateTest, ACarThatDrivesItsIntroStartsWithoutTheRamp) {
    gameMode.introMode = Module::Cars::IntroMode::Drive;
    CarController& car = RacingCar(true);
    car.SetActiveFlag(false);
    car.SetState(RaceState::None);
    // Set by hand so that the false below shows SetActive clearing the flag, not merely leaving it
    // alone.
    car.visualsManipulating = true;

    car.SetActive(true, Driver::Player);

    EXPECT_FALSE(car.visualsManipulating);
}

TEST_F(RaceStateTest, DeactivatingHandsTheCarToTheAutopilot) {
    CarController& car = RacingCar(true);
    // The driver passed in is overruled when the car is switched off, and the race state stays as
    // it was.
    car.SetActive(false, Driver::Player);
    EXPECT_FALSE(car.Active());
    EXPECT_EQ(car.driver, Driver::AutoPilot);
    EXPECT_EQ(car.State(), RaceState::Started);
}

// Stands in for the tutorial's replayer.
class Replayer : public engine::Component {};

TEST_F(RaceStateTest, TheTutorialHandsTheCarToTheAutopilotWithTheReplayerAndItsSoundHalfASecondLater) {
    // The component type has to be registered before StartTutorial, which is expected to leave one
    // on the car's object.
    engine::ComponentRegistry::Register<Replayer>("Replayer");
    PlayerDB::Settings().sfx = true;
    CarController& car = RacingCar(true);
    car.SetActiveFlag(false);
    car.SetState(RaceState::None);
    sound->SetInited(true);

    car.StartTutorial();

    EXPECT_EQ(car.State(), RaceState::Started);
    EXPECT_TRUE(car.Active());
    EXPECT_EQ(car.driver, Driver::AutoPilot);
    EXPECT_FALSE(car.visualsManipulating);
    EXPECT_NE(car.GetSceneObject().GetComponent<Replayer>(), nullptr);
    EXPECT_TRUE(car.wheels->IsEnabled());
    EXPECT_FALSE(sound->Enabled());
    RunSeconds(0.52f);
    EXPECT_TRUE(sound->Enabled());
}

TEST_F(RaceStateTest, AtTheTutorialsEndThePlayerTakesOverAheadOfTheRival) {
    CarController& player = RacingCar(true);
    player.EndTutorial();
    EXPECT_EQ(player.driver, Driver::Player);
    EXPECT_EQ(player.WP_Tracker->baseProgressDistance, 1.0f);
    EXPECT_EQ(racer.rank, 1);

    // The rank is written to the car's racer, so the rival needs its own or it would overwrite the
    // player's.
    Module::Core::CarRacer rivalRacer;
    CarController& rival = RacingCar(false, {4, 5, 0});
    rival.SetRacerData(&rivalRacer);
    // This is the torque that has to come back once the hold at 35 ends.
    rival.engine->maxMotorTorque = 400.0f;
    rival.assists->sideOffset = 2.0f;

    rival.EndTutorial();

    EXPECT_EQ(rival.WP_Tracker->baseProgressDistance, 0.0f);
    EXPECT_EQ(rivalRacer.rank, 2);
    EXPECT_EQ(rival.ai->difficulty, Module::Core::Difficulty::Easy);
    EXPECT_TRUE(rival.ai->Enabled());
    EXPECT_EQ(rival.assists->sideOffset, 0.0f);
    // The rival holds back for 8 s of game time.
    EXPECT_EQ(rival.engine->maxMotorTorque, 35.0f);
    // At double speed 8 s of game time pass in 4 s of run time: 3.98 s make 7.96 s, still held,
    // and 4.02 s make 8.04 s, released.
    engine::Time::SetTimeScale(2.0f);
    RunSeconds(3.98f);
    EXPECT_EQ(rival.engine->maxMotorTorque, 35.0f);
    RunSeconds(0.04f);
    EXPECT_EQ(rival.engine->maxMotorTorque, 400.0f);
}

} // namespace
