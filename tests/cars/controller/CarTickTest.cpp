/*
 * Tests what a car does in its frame tick and its physics tick, mostly by calling OnUpdate and
 * OnFixedUpdate directly on a car whose state was set by hand. Recording modules write their names
 * to a shared log, which gives the order in which the car ticks its parts; other tests compare the
 * numbers a tick computes. The physics tick caches the motion that the frame tick turns into speed
 * and dust factors, so tests of the frame tick write that cached motion themselves. The last tests
 * fix which tick first acts on a newly raised game phase.
 */
#include "cars/controller/CarTest.h"
#include "cars/controller/RecordingModules.h"
#include "cars/modules/Engine.h"
#include "cars/presentation/CarVisualsSeam.h"
#include "cars/race/CarRacer.h"
#include "cars/tracker/WaypointTracker.h"
#include "cars/wheels/Wheels.h"
#include "engine/math/MathAssertions.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/FrameStage.h"
#include "engine/time/Time.h"
#include "foundation/constants/Layers.h"

#include <optional>
#include <vector>

using engine::Vector3;
using Module::Cars::CarController;
using Module::Cars::RaceState;
using Module::Core::Phase;

namespace {

class CarTickTest : public cars_test::CarTest {};

// Raises the event without changing the fake game manager's stored phase, so a test can tell a car
// that listens to the event from one that asks the manager.
void RaisePhase(Phase phase) {
    Module::Core::GameManagerServices::OnGamePhaseChanged.Invoke(phase);
}

// Visuals that raise a phase as they update, in the middle of the car's frame tick.
class PhaseRaisingVisuals : public Module::Cars::CarVisualsSeam {
public:
    explicit PhaseRaisingVisuals(Phase raised) : raised(raised) {}
    void Update(float) override { RaisePhase(raised); }

private:
    Phase raised;
};

// A racing rival adds its AI, first in the frame tick and last in the physics tick. A racing
// player has high speed and drift at the end instead. Both kinds lose these extras outside the
// Started state, in the tutorial or after the finish. A waiting car swaps the sound's normal
// update for its intro update and leaves out the engine, arcade and skid modules; a waiting player
// still runs its tracker, assists and inputs.
TEST_F(CarTickTest, ModulesTickInTheFixedOrdersOfEachKindOfCar) {
    struct Case {
        const char* name;
        bool player;
        bool active;
        RaceState state;
        cars_test::Calls frame;
        cars_test::Calls step;
    };
    const std::vector<Case> cases = {
        {"racing rival",
         false,
         true,
         RaceState::Started,
         {"AI.Update", "Visuals.Update", "Tracker.Update", "Assists.Update", "Inputs.Update", "SkidCalculus.Update",
          "Arcade.Update", "Engine.Update", "Sound.Update"},
         {"Sound.FixedUpdate", "Engine.FixedUpdate", "Assists.FixedUpdate", "AI.FixedUpdate"}},
        {"racing player",
         true,
         true,
         RaceState::Started,
         {"Visuals.Update", "Tracker.Update", "Assists.Update", "Inputs.Update", "SkidCalculus.Update", "Arcade.Update",
          "Engine.Update", "Sound.Update", "HiSpeed.OnUpdate"},
         {"Sound.FixedUpdate", "Engine.FixedUpdate", "Assists.FixedUpdate", "Drift.OnFixedUpdate"}},
        {"rival in the tutorial",
         false,
         true,
         RaceState::Tutorial,
         {"Visuals.Update", "Tracker.Update", "Assists.Update", "Inputs.Update", "SkidCalculus.Update", "Arcade.Update",
          "Engine.Update", "Sound.Update"},
         {"Sound.FixedUpdate", "Engine.FixedUpdate", "Assists.FixedUpdate"}},
        {"finished player",
         true,
         true,
         RaceState::Finished,
         {"Visuals.Update", "Tracker.Update", "Assists.Update", "Inputs.Update", "SkidCalculus.Update", "Arcade.Update",
          "Engine.Update", "Sound.Update"},
         {"Sound.FixedUpdate", "Engine.FixedUpdate", "Assists.FixedUpdate"}},
        {"waiting player",
         true,
         false,
         RaceState::None,
         {"Visuals.Update", "Sound.IntroUpdate", "Tracker.Update", "Assists.Update", "Inputs.Update"},
         {"Sound.FixedUpdate"}},
        {"waiting rival",
         false,
         false,
         RaceState::None,
         {"Visuals.Update", "Sound.IntroUpdate"},
         {"Sound.FixedUpdate"}},
    };
    for (const Case& c : cases) {
        CarController& car = SpawnCar();
        // The recorders write to this local log, so the car is taken down before the pass ends and
        // the log goes away.
        cars_test::Calls log;
        cars_test::RecordTicks(car, log);
        car.SetIsPlayer(c.player);
        car.SetActiveFlag(c.active);
        car.SetState(c.state);

        // Drops anything logged while the car was being prepared.
        log.clear();
        car.OnUpdate();
        EXPECT_EQ(log, c.frame) << c.name;
        log.clear();
        car.OnFixedUpdate();
        EXPECT_EQ(log, c.step) << c.name;
        car.DestroyCar();
        RunFrames(1);
    }
}

TEST_F(CarTickTest, TheRaceSetUpPutsBothTicksOnThePlayerLoop) {
    CarController& car = SpawnCar();
    cars_test::Calls log;
    cars_test::RecordTicks(car, log);
    EXPECT_FALSE(car.IsUpdateRunning() || car.IsFixedUpdateRunning());

    Module::Core::CarRacer rival;
    // No phase has been set, so there is no game manager and the car stays waiting after its
    // set-up. That is why the log below holds a waiting rival's calls.
    car.SetRivalForGame(rival, Module::Core::SpawnPlace{}, Module::Core::Difficulty::Medium);
    EXPECT_TRUE(car.IsUpdateRunning() && car.IsFixedUpdateRunning());
    // A frame with a physics step.
    do {
        // A frame may run no physics step, so frames are repeated until one does. Clearing on each
        // pass leaves the log with the last frame alone.
        log.clear();
        RunFrames(1);
    } while (engine::FrameLoop::FixedStepsLastFrame() == 0);

    // One physics step, then the frame.
    EXPECT_EQ(log, (cars_test::Calls{"Sound.FixedUpdate", "Visuals.Update", "Sound.IntroUpdate"}));
}

// The first module of each tick (the sound in the physics tick, the visuals in the frame tick) logs whether the
// wheel set has already stepped in that tick: the set marks its step by writing its time step over the sentinel the
// test leaves in it.
constexpr float Sentinel = -1.0f;

// Stands in the place of the first module of the physics tick. If the wheels step before it, their
// time step no longer equals the sentinel and the wheel step is logged ahead of the sound.
class StepProbe : public cars_test::RecordingSound {
public:
    StepProbe(cars_test::Calls& log, Module::Cars::Wheels& wheels) : RecordingSound(log, "Sound"), wheels(wheels) {}
    void FixedUpdate(float) override {
        // An exact comparison is enough: the sentinel is stored and read back unchanged, and a
        // real time step is not negative.
        if (wheels.fixedDeltaTime != Sentinel) {
            log.push_back("Wheels.StepPhysics");
        }
        log.push_back("Sound.FixedUpdate");
    }

private:
    Module::Cars::Wheels& wheels;
};

// The same probe for the frame tick, watching the wheels' other time step.
class FrameProbe : public cars_test::Recording<Module::Cars::CarVisualsSeam> {
public:
    FrameProbe(cars_test::Calls& log, Module::Cars::Wheels& wheels) : Recording(log, "Visuals"), wheels(wheels) {}
    void Update(float) override {
        if (wheels.deltaTime != Sentinel) {
            log.push_back("Wheels.UpdateFrame");
        }
        log.push_back("Visuals.Update");
    }

private:
    Module::Cars::Wheels& wheels;
};

TEST_F(CarTickTest, ARaceCarStepsItsWheelsFirstInEachTickAndTheWheelsStandBack) {
    Module::Core::CarRacer rival;
    CarController& car = SpawnCar();
    car.SetRivalForGame(rival, Module::Core::SpawnPlace{}, Module::Core::Difficulty::Medium);
    cars_test::Calls log;
    cars_test::RecordTicks(car, log);
    // The probes replace two of the recorders that RecordTicks has just put in, so they must come
    // after it.
    car.sound = std::make_unique<StepProbe>(log, *car.wheels);
    car.visuals = std::make_unique<FrameProbe>(log, *car.wheels);
    ASSERT_TRUE(car.StepsWheels());

    log.clear();
    // Both marks are set before any tick, so a changed value can only come from a wheel step made
    // after this line.
    car.wheels->deltaTime = car.wheels->fixedDeltaTime = Sentinel;
    // The set's own ticks do nothing while the car steps it.
    car.wheels->OnUpdate();
    car.wheels->OnFixedUpdate();
    EXPECT_TRUE(log.empty());
    // Physics first and then the frame, the order in which the player loop runs them.
    car.OnFixedUpdate();
    car.OnUpdate();
    EXPECT_EQ(log, (cars_test::Calls{"Wheels.StepPhysics", "Sound.FixedUpdate", "Wheels.UpdateFrame", "Visuals.Update",
                                     "Sound.IntroUpdate"}));

    // A menu car's set ticks itself.
    car.SetPlayerForMenu(nullptr);
    EXPECT_FALSE(car.StepsWheels());
    // The mark is set again because the car's own ticks have overwritten it. This time the set's
    // own tick must replace it.
    car.wheels->fixedDeltaTime = Sentinel;
    car.wheels->OnFixedUpdate();
    EXPECT_NE(car.wheels->fixedDeltaTime, Sentinel);
}

// Going forward the speed is divided by 1.02 times the top speed: at 72 km/h that is 20.4 m/s, so
// 10.2 gives 0.5 and 21 is capped at 1. In reverse it is divided by 12 m/s, so -6 gives 0.5 and
// -12.5 is capped. A slow roll back of -0.1 is still measured on the forward scale, and a top
// speed of 0 gives 0 instead of a division by zero.
TEST_F(CarTickTest, SpeedFactorMeasuresAgainstTopSpeedWithTwoPercentHeadroomForward) {
    struct Case {
        float topSpeedKMH;
        float forwardVelocity;
        float expected;
    };
    // 72 km/h is 20 m/s forward and 12 m/s in reverse.
    const Case cases[] = {
        {72, 20.0f, 1.0f / 1.02f}, {72, 21.0f, 1.0f},         {72, 10.2f, 0.5f}, {72, -12.5f, 1.0f},
        {72, -6.0f, 0.5f},         {72, -0.1f, 0.1f / 20.4f}, {72, 0.0f, 0.0f},  {0, 5.0f, 0.0f},
    };
    CarController& car = SpawnCar();
    for (const Case& c : cases) {
        car.engine = std::make_unique<Module::Cars::Engine>();
        car.engine->topSpeedKMH = c.topSpeedKMH;
        // Written straight into the cached value. The frame tick reads it as it stands, since it
        // is the physics tick that refreshes it from the body.
        car.localForwardVelocity = c.forwardVelocity;
        car.OnUpdate();
        EXPECT_NEAR(car.SpeedFactor, c.expected, 1e-5f) << c.topSpeedKMH << " " << c.forwardVelocity;
    }
}

// The rate is the size of the progress over lap length times target laps, capped at 1: 150 of 2
// laps of 100 is 0.75, -30 of one lap is 0.3, and 250 of 200 is held at 1. A lap length of 0 gives
// 0.
TEST_F(CarTickTest, PathRateIsProgressOverTheWholeRaceAndZeroWithoutARoute) {
    struct Case {
        float progress;
        float lapLength;
        std::optional<int> targetLaps;
        float expected;
    };
    const Case cases[] = {
        {50, 100, std::nullopt, 0.5f}, {150, 100, 2, 0.75f},        {-30, 100, std::nullopt, 0.3f},
        {250, 100, 2, 1.0f},           {10, 0, std::nullopt, 0.0f}, {0, 0, 3, 0.0f},
    };
    CarController& car = SpawnCar();
    Module::Core::CarRacer racer;
    for (const Case& c : cases) {
        car.WP_Tracker->PathLength = c.lapLength;
        car.WP_Tracker->baseProgressDistance = c.progress;
        // Without racer data the race counts as a single lap.
        car.SetRacerData(c.targetLaps ? &racer : nullptr);
        racer.targetLaps = c.targetLaps.value_or(1);
        EXPECT_FLOAT_EQ(car.GetPathRate(), c.expected) << c.progress << " of " << c.lapLength;
    }
}

class LastLapTest : public CarTickTest {
protected:
    // The player's racing car on a race of the given laps, each 100 m.
    CarController& RacingPlayer(int targetLaps, int laps) {
        CarController& car = SpawnCar();
        racer.targetLaps = targetLaps;
        racer.laps = laps;
        car.SetRacerData(&racer);
        car.SetIsPlayer(true);
        car.SetActiveFlag(true);
        car.SetState(RaceState::Started);
        car.WP_Tracker->PathLength = 100.0f;
        return car;
    }

    // The car is handed this object's address, so it lives in the fixture and not in RacingPlayer,
    // whose locals end on return.
    Module::Core::CarRacer racer;
};

// Kept outside the tests because the handler is a plain function and cannot capture a counter.
// Each test that uses it must reset it first.
int reveals = 0;
void Reveal() {
    ++reveals;
}

TEST_F(LastLapTest, FiresOnTheLastLapPastEightyOnePercentOfTheRace) {
    struct Case {
        int targetLaps;
        int laps;
        float progress;
        bool fires;
    };
    const Case cases[] = {
        {1, 0, 80, false}, {1, 0, 82, true}, {2, 0, 170, false}, {2, 1, 161, false}, {2, 1, 163, true},
    };
    for (const Case& c : cases) {
        CarController& car = RacingPlayer(c.targetLaps, c.laps);
        car.WP_Tracker->baseProgressDistance = c.progress;
        reveals = 0;
        // The event is static, and a case that does not fire leaves its handler in it, which would
        // carry over into the next case.
        CarController::OnHalfPathComplete.Clear();
        CarController::OnHalfPathComplete.Add(&Reveal);

        car.OnUpdate();

        EXPECT_EQ(reveals, c.fires ? 1 : 0) << c.targetLaps << " laps, at " << c.progress;
        // The car's own check stays armed until it fires.
        EXPECT_EQ(Probe(car).checkHalfPathRate(), !c.fires);
        car.DestroyCar();
    }
}

// Two separate latches are at work: firing disarms the car that fired, and it also empties the
// shared event. A new handler refills the event but does not rearm the car.
TEST_F(LastLapTest, FiresOncePerControllerAndOnceInTotalUntilANewHandlerIsSet) {
    CarController& car = RacingPlayer(1, 0);
    car.WP_Tracker->baseProgressDistance = 90.0f;
    reveals = 0;
    CarController::OnHalfPathComplete.Add(&Reveal);

    car.OnUpdate();
    car.OnUpdate();
    EXPECT_EQ(reveals, 1);
    EXPECT_TRUE(CarController::OnHalfPathComplete.IsEmpty());

    // The same car stays disarmed when a new handler is set; another car still fires it.
    CarController::OnHalfPathComplete.Add(&Reveal);
    car.OnUpdate();
    EXPECT_EQ(reveals, 1);
    CarController& other = RacingPlayer(1, 0);
    other.WP_Tracker->baseProgressDistance = 90.0f;
    other.OnUpdate();
    EXPECT_EQ(reveals, 2);
}

// With a yaw of 90 degrees the car faces world +X, so a world velocity of (6, 0, 0) is (0, 0, 6)
// in its own axes.
TEST_F(CarTickTest, ThePhysicsStepCachesTheMotionInTheCarsAxes) {
    CarController& car = SpawnCar({0, 5, 0}, engine::Quaternion::Euler(0, 90, 0));
    car.Rigid->SetUseGravity(false);
    RunFrames(1);
    car.Rigid->SetVelocity({4, 0, 0});
    car.Rigid->SetAngularVelocity({0, 0.5f, 0});
    // The first step stores 4 m/s as the earlier velocity. The second finds 6 m/s, so the
    // acceleration is 2 divided by the step, or 100 if the step were 0.02 s.
    car.OnFixedUpdate();
    car.Rigid->SetVelocity({6, 0, 0});

    car.OnFixedUpdate();

    const float step = engine::Time::FixedDeltaTime();
    EXPECT_FLOAT_EQ(Probe(car).fixedDeltaTime(), step);
    EXPECT_TRUE(Near(car.velocity, Vector3(6, 0, 0)));
    EXPECT_TRUE(Near(car.LocalVelocity(), Vector3(0, 0, 6)));
    EXPECT_TRUE(Near(Probe(car)._prevLocalVelocity(), Vector3(0, 0, 4)));
    EXPECT_NEAR(car.localForwardVelocity, 6.0f, 1e-4f);
    // The tolerance is wider here because dividing by a small step enlarges any rounding error.
    EXPECT_NEAR(Probe(car).localForwardAcceleration(), 2.0f / step, 1e-2f);
    EXPECT_NEAR(car.velocityMagnitude, 6.0f, 1e-4f);
    EXPECT_NEAR(car.angularVelocityY, 0.5f, 1e-4f);
}

// Both cases use the same wall and the same speed; the layer alone decides whether the car is
// warned.
TEST_F(CarTickTest, TheSweepAheadWarnsOfObstaclesButNotOfRoad) {
    struct Case {
        const char* layer;
        bool willCollide;
    };
    for (const Case& c : {Case{"Obstacle", true}, Case{"RoadCollider", false}}) {
        CarController& car = SpawnCar({0, 5, 0});
        car.Rigid->SetUseGravity(false);
        engine::SceneObject& wall = engine::SceneObject::Create("wall");
        wall.SetLayer(engine::LayerMask::NameToLayer(c.layer));
        // Its near face 0.1 m ahead of the car's nose.
        wall.GetTransform().SetPosition({0, 5.75f, 2.6f});
        // The box is 0.8 deep around z = 2.6, so its near face lies at 2.2.
        wall.AddComponent<engine::BoxCollider>().SetSize({4, 2, 0.8f});
        car.SetActiveFlag(true);
        car.SetState(RaceState::Started);
        car.Rigid->SetVelocity({0, 0, 5});

        car.OnFixedUpdate();

        EXPECT_EQ(car.willCollide, c.willCollide) << c.layer;
        car.DestroyCar();
        // The wall goes too, and a frame passes, so the next case's car does not meet the old one.
        engine::Destroy(&wall);
        RunFrames(1);
    }
}

// In the count-down the frame tick takes a share of 4 times the frame time off the spin and leaves
// the speed alone. The physics tick slows the car by the same rule, but not before introComplete
// is set. With a step of 0.02 s the share is 0.08, which would turn 5 m/s into 4.6.
TEST_F(CarTickTest, AWaitingCarLosesItsSpinInTheCountDownAndSettlesAfterItsIntro) {
    CarController& car = SpawnCar({0, 5, 0});
    car.Rigid->SetUseGravity(false);
    RunFrames(1);
    gameManager.SetPhase(Phase::COUNT_DOWN);
    car.Rigid->SetVelocity({0, 0, 5});
    car.Rigid->SetAngularVelocity({0, 2, 0});
    // OnUpdate is called by hand outside the loop, so it works with the time of the frame that has
    // just run.
    const float frame = engine::Time::DeltaTime();

    car.OnUpdate();
    EXPECT_NEAR(car.Rigid->AngularVelocity().y, 2.0f * (1.0f - 4.0f * frame), 1e-4f);
    EXPECT_NEAR(car.Rigid->Velocity().z, 5.0f, 1e-4f);

    // The physics step leaves a car alone until its intro is over.
    car.OnFixedUpdate();
    EXPECT_NEAR(car.Rigid->Velocity().z, 5.0f, 1e-4f);
    car.introComplete = true;
    car.OnFixedUpdate();
    const float step = engine::Time::FixedDeltaTime();
    EXPECT_NEAR(car.Rigid->Velocity().z, 5.0f * (1.0f - 4.0f * step), 1e-4f);
}

TEST_F(CarTickTest, TheDustFollowsSpeedWhileTheLevelLoadsAndSpeedOrSkidWhileRacing) {
    CarController& car = SpawnCar();
    car.engine = std::make_unique<Module::Cars::Engine>();
    car.engine->topSpeedKMH = 72;
    car.localForwardVelocity = -10.0f;
    gameManager.SetPhase(Phase::LEVEL_LOADED);
    car.OnUpdate();
    // The plain top speed, also in reverse.
    EXPECT_NEAR(car.ParticleFactor, 0.5f, 1e-5f);

    car.SetActiveFlag(true);
    car.localForwardVelocity = 10.2f;
    car.wheels->SkidTotal = 36.0f;
    car.OnUpdate();
    // Speed alone would give 10.2 / 20.4 = 0.5, so 0.8 shows that the skid raises the factor.
    EXPECT_NEAR(car.ParticleFactor, 0.8f, 1e-5f);
    car.visualsManipulating = true;
    car.localForwardVelocity = 0.0f;
    car.OnUpdate();
    EXPECT_NEAR(car.ParticleFactor, 0.8f, 1e-5f);
}

// The car takes the phase from the event and holds to one phase for a whole tick. A raise in the
// middle of a tick therefore cannot mix the rules of two phases; it waits for the next tick.
TEST_F(CarTickTest, AFrameTickActsOnThePhaseRaisedBeforeItAndOnARaiseDuringItFromTheNextTick) {
    CarController& car = SpawnCar({0, 5, 0});
    car.Rigid->SetUseGravity(false);
    car.engine = std::make_unique<Module::Cars::Engine>();
    car.engine->topSpeedKMH = 72;
    RunFrames(1);
    gameManager.SetPhase(Phase::LEVEL_LOADED);
    car.visuals = std::make_unique<PhaseRaisingVisuals>(Phase::COUNT_DOWN);
    car.localForwardVelocity = 10.0f;
    car.Rigid->SetAngularVelocity({0, 2, 0});
    const float frame = engine::Time::DeltaTime();

    // The tick began while the level loaded: the dust follows speed, and the count-down its visuals raise waits.
    car.OnUpdate();
    EXPECT_NEAR(car.ParticleFactor, 0.5f, 1e-5f);
    EXPECT_NEAR(car.Rigid->AngularVelocity().y, 2.0f, 1e-5f);

    // The next tick counts down, though the game manager, if asked, would still answer that the level has loaded.
    car.localForwardVelocity = 0.0f;
    car.OnUpdate();
    EXPECT_EQ(gameManager.GamePhase(), Phase::LEVEL_LOADED);
    // The car now stands still, so a tick still in the loading phase would have set the dust to 0.
    // Keeping 0.5 shows that this phase's dust rule no longer ran.
    EXPECT_NEAR(car.ParticleFactor, 0.5f, 1e-5f);
    EXPECT_NEAR(car.Rigid->AngularVelocity().y, 2.0f * (1.0f - 4.0f * frame), 1e-4f);
}

// The car's tick runs after the physics stage and before the late update. A phase raised in
// physics therefore already eases the spin in the same frame, and one raised in the late update
// does so a frame later.
TEST_F(CarTickTest, APhaseRaisedInTheFrameBeforeTheCarsTickCountsInItAndOneRaisedAfterItInTheNextFrame) {
    struct Case {
        const char* name;
        engine::FrameStage stage;
        bool seenThisFrame;
    };
    const std::vector<Case> cases = {
        {"in the physics step, as a finish trigger raises it", engine::FrameStage::Physics, true},
        {"in the late update, after the tick", engine::FrameStage::LateUpdate, false},
    };
    for (const Case& c : cases) {
        CarController& car = SpawnCar({0, 5, 0});
        car.Rigid->SetUseGravity(false);
        car.RunUpdateManual();
        gameManager.SetPhase(Phase::LEVEL_LOADED);
        car.Rigid->SetAngularVelocity({0, 2, 0});
        bool raised = false;
        // The handler captures a local flag by reference, so it has to be unsubscribed before this
        // pass of the loop ends. The flag also limits it to a single raise.
        const auto subscription = engine::FrameLoop::Subscribe(c.stage, [&raised] {
            if (!raised) {
                raised = true;
                RaisePhase(Phase::COUNT_DOWN);
            }
        });
        // A frame may run no physics step.
        for (int frame = 0; frame < 4 && !raised; ++frame) {
            RunFrames(1);
        }
        ASSERT_TRUE(raised) << c.name;
        // An untouched spin stays near 2, while one eased tick of 0.02 s would bring it to 1.84,
        // so a limit just below 2 tells them apart.
        const bool easedThisFrame = car.Rigid->AngularVelocity().y < 1.999f;
        EXPECT_EQ(easedThisFrame, c.seenThisFrame) << c.name;
        // After one more frame the spin must have been eased in both cases.
        RunFrames(1);
        EXPECT_LT(car.Rigid->AngularVelocity().y, 1.999f) << c.name;
        engine::FrameLoop::Unsubscribe(subscription);
        car.DestroyCar();
        RunFrames(1);
    }
}

} // namespace
