/*
 * Checks the driving assists, which turn the tracker's target and the car's speed into throttle,
 * brake and steering, and push a sliding player's car straight. A test puts the car at the origin,
 * places the target by hand with Bend or Aside, writes the speed the module reads, then calls
 * Update for pedals and steering or FixedUpdate for the anti-spin. Bend varies the speed wanted
 * without asking for steering, and Aside does the reverse, so the two halves can be checked apart.
 * Pauses, zig-zags and speed changes run on game time and need frames between calls.
 */
#include "cars/modules/Assists.h"

#include "cars/controller/CarTest.h"
#include "cars/modules/AI.h"
#include "cars/modules/Inputs.h"
#include "cars/tracker/WaypointTracker.h"
#include "cars/wheels/Wheel.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/Time.h"
#include "foundation/input/InputManager.h"

#include <algorithm>
#include <cmath>

using engine::Quaternion;
using engine::Vector3;
using Module::Cars::Assists;
using Module::Cars::CarController;
using Module::Cars::Driver;
using Module::Cars::RaceState;

namespace {

// A car at the origin facing +z, its assists initialised, with a tracker target the test places by hand.
class AssistsTest : public cars_test::CarTest {
protected:
    CarController& Car(bool player, Driver driver) {
        CarController& car = SpawnCar({0, 0, 0});
        car.SetIsPlayer(player);
        car.driver = driver;
        // The template's bend values are tuned for its test circuit; these tests take the module's own.
        const Assists defaults;
        // Written before Initialize, so the set-up already sees these values and not the
        // template's.
        car.assists->brakingIntensity = defaults.brakingIntensity;
        car.assists->cautionAngle = defaults.cautionAngle;
        car.assists->Initialize(&car);
        car.assists->SetEnabled(true);
        car.inputs->Initialize(&car);
        // Replaces the tracker's target with a plain object, so no route is needed and nothing but
        // the test decides where the car aims.
        engine::SceneObject& target = engine::SceneObject::Create(Module::Cars::WaypointTracker::TARGET_NAME);
        car.WP_Tracker->Target = &target.GetTransform();
        return car;
    }

    // The target 20 m ahead, turned by the bend's angle; or off to one side by an angle, facing ahead.
    static void Bend(CarController& car, float degrees) {
        // The target stays dead ahead whatever the angle, so its rotation alone tells the module
        // of a bend.
        car.WP_Tracker->Target->SetPositionAndRotation({0, 0, 20}, Quaternion::AngleAxis(degrees, Vector3::Up()));
    }
    // The direction is turned but the target's own rotation is not, so there is no bend to slow
    // for. At 30 degrees it stands 10 m to the side and 17.3 m ahead.
    static void Aside(CarController& car, float degrees) {
        const Vector3 direction = Quaternion::AngleAxis(degrees, Vector3::Up()) * Vector3::Forward();
        car.WP_Tracker->Target->SetPositionAndRotation(direction * 20.0f, Quaternion::Identity());
    }

    // Moving straight ahead at this speed, as the physics step caches it.
    static void Drive(CarController& car, float speed) {
        // The car faces +z, so its forward speed and its world velocity describe the same motion
        // and have to be written together.
        car.localForwardVelocity = speed;
        car.velocity = Vector3::Forward() * speed;
    }

    // The anti-spin strength of the slide, and its push over one physics step.
    void ExpectPush(CarController& car, float slide);
};

TEST_F(AssistsTest, PedalsCloseTheGapToTheDesiredSpeedOnAStraight) {
    struct Case {
        float speed;
        float accel;
        float brake;
    };
    // 32.5 m/s is the desired speed; within 0.1 m/s below it the assists already brake by the gap.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f},    {31.0f, 1.0f, 0.0f}, {32.0f, 0.5f, 0.0f}, {32.3f, 0.2f, 0.0f},
        {32.45f, 0.0f, 0.05f}, {33.0f, 0.0f, 0.5f}, {40.0f, 0.0f, 1.0f},
    };
    CarController& car = Car(false, Driver::AutoPilot);
    Bend(car, 0.0f);
    // The pedal is the gap in m/s, limited to 1: at 32.0 the gap of 0.5 gives half throttle, at
    // 31.0 the gap of 1.5 gives full throttle, and at 33.0 being 0.5 too fast gives half brake.
    for (const Case& c : cases) {
        Drive(car, c.speed);
        car.assists->Update(FrameTime());
        EXPECT_NEAR(car.assists->AccelInput, c.accel, 1e-4f) << c.speed;
        EXPECT_NEAR(car.assists->BrakeInput, c.brake, 1e-4f) << c.speed;
        EXPECT_FLOAT_EQ(car.assists->cautious, 0.0f);
    }
}

TEST_F(AssistsTest, BendsLowerTheDesiredSpeed) {
    struct Case {
        const char* what;
        bool player;
        Driver driver;
        bool autoThrottle;
        bool enabled;
        float bend;
        float zone;
        float desired;
    };
    // The desired speed on a straight, as in the test above. A bend of 65 degrees takes off 35
    // percent: 32.5 x 0.65 = 21.125 m/s. A bend of 120 degrees takes off no more, and 32.5 degrees
    // takes off half as much, leaving 26.81. In the speed zone row the zone's 16.25 wins as the
    // lower limit; the two reductions are not multiplied.
    const float top = 32.5f;
    const Case cases[] = {
        {"full caution", false, Driver::AutoPilot, false, true, 65.0f, 1.0f, top * 0.65f},
        {"beyond the caution angle", false, Driver::AutoPilot, false, true, 120.0f, 1.0f, top * 0.65f},
        {"half the caution angle", false, Driver::AutoPilot, false, true, 32.5f, 1.0f, top * (1 - 0.5f * 0.35f)},
        {"assists off", false, Driver::AutoPilot, false, false, 65.0f, 1.0f, top * 0.65f * 1.2f},
        {"player without automatic throttle", true, Driver::Player, false, true, 65.0f, 1.0f, top * 0.65f * 0.9f},
        {"player with automatic throttle", true, Driver::Player, true, true, 65.0f, 1.0f, top * 0.65f},
        {"speed zone", false, Driver::AutoPilot, false, true, 65.0f, 0.5f, top * 0.5f},
    };
    for (const Case& c : cases) {
        CarController& car = Car(c.player, c.driver);
        // The setting is shared and not part of the car, so it is written for each row, or the
        // value from the row before would carry over.
        InputManager::SetAutoThrottle(c.autoThrottle);
        car.assists->SetAssistSpeed(c.zone);
        // Update is called by hand, so it still runs with the module disabled; the flag then shows
        // up as a desired speed 1.2 times higher.
        car.assists->SetEnabled(c.enabled);
        Bend(car, c.bend);
        // Half a metre per second under the desired speed asks for half throttle.
        Drive(car, c.desired - 0.5f);
        car.assists->Update(FrameTime());
        EXPECT_NEAR(car.assists->AccelInput, 0.5f, 1e-3f) << c.what;
    }
}

TEST_F(AssistsTest, ARivalsDesiredSpeedChangeHoldsForItsTime) {
    CarController& car = Car(false, Driver::AutoPilot);
    Bend(car, 0.0f);
    car.assists->SetDesiredSpeed(0.5f, 0.5f);
    // Half of 32.5 is 16.25 m/s, and 0.5 below that asks for half throttle. At the full desired
    // speed the same car would get full throttle.
    Drive(car, 32.5f * 0.5f - 0.5f);
    car.assists->Update(FrameTime());
    EXPECT_NEAR(car.assists->AccelInput, 0.5f, 1e-3f);
    // Thirty frames outlast the half second, after which the desired speed is back and the gap is
    // far above 1 m/s.
    RunFrames(30);
    car.assists->Update(FrameTime());
    EXPECT_FLOAT_EQ(car.assists->AccelInput, 1.0f);
}

TEST_F(AssistsTest, ACollisionPredictedAheadGivesFullBrakeOnceAHitHasPassed) {
    CarController& car = Car(false, Driver::AutoPilot);
    car.SetState(RaceState::Started);
    Bend(car, 0.0f);
    Drive(car, 10.0f);
    car.willCollide = true;
    // A hit and a prediction in the same frame: the car's own willCollide is set, but the module
    // must not take it over yet.
    car.SetHasCollision(true);
    car.assists->Update(FrameTime());
    EXPECT_FALSE(car.assists->willCollide) << "a hit this frame holds the prediction off for 0.2 s";
    car.SetHasCollision(false);
    // Slightly longer than the 0.2 s hold, so the prediction, still set on the car, now gets
    // through.
    RunSeconds(0.22f);
    car.assists->Update(FrameTime());
    EXPECT_TRUE(car.assists->willCollide);
    // At 10 m/s on a straight the module would otherwise give full throttle, so the brake comes
    // from the prediction alone.
    EXPECT_FLOAT_EQ(car.assists->BrakeInput, 1.0f);
    EXPECT_FLOAT_EQ(car.assists->AccelInput, 0.0f);
}

TEST_F(AssistsTest, APausedAssistBrakesLightlyThenHoldsZeroUntilResumed) {
    CarController& car = Car(false, Driver::AutoPilot);
    // A target 20 degrees aside would call for steering, so the zero below shows that the pause
    // suppresses it.
    Aside(car, 20.0f);
    car.assists->Pause(true, 0.1f);
    car.assists->Update(FrameTime());
    EXPECT_FLOAT_EQ(car.assists->BrakeInput, 0.035f);
    EXPECT_FLOAT_EQ(car.assists->AccelInput, 0.0f);
    EXPECT_FLOAT_EQ(car.assists->SteeringInput, 0.0f);
    // Runs past the 0.1 s of light braking. The pause itself does not end with that time: the
    // inputs stay at zero until Pause(false) is called.
    RunFrames(10);
    car.assists->Update(FrameTime());
    EXPECT_TRUE(car.assists->paused);
    EXPECT_FLOAT_EQ(car.assists->BrakeInput, 0.0f);
    EXPECT_FLOAT_EQ(car.assists->AccelInput, 0.0f);
    car.assists->Pause(false, 0.0f);
    car.assists->Update(FrameTime());
    // The car was given no speed and the way is straight, so full throttle is the normal answer
    // once resumed.
    EXPECT_FLOAT_EQ(car.assists->AccelInput, 1.0f);
    EXPECT_GT(car.assists->SteeringInput, 0.0f);
}

TEST_F(AssistsTest, TheAutopilotSteersTowardTheTarget) {
    struct Case {
        bool player;
        float angle;
        float gain;
    };
    // A rival steers with gain 1, the player's car on autopilot with 0.3; both at the autopilot's 0.2.
    const Case cases[] = {{false, 2.0f, 1.0f}, {false, -3.0f, 1.0f}, {false, 30.0f, 1.0f},
                          {true, 3.0f, 0.3f},  {true, -10.0f, 0.3f}, {true, 30.0f, 0.3f}};
    for (const Case& c : cases) {
        CarController& car = Car(c.player, Driver::AutoPilot);
        car.assists->randomPerlin = 50.0f;
        // Far ahead of the player: no keeping to the grid side.
        car.ai->signedDistanceToPlayer = 100.0f;
        Aside(car, c.angle);
        // Not the wander's frame: it shifts the aim one frame in five.
        car.assists->AIAvoidCarAngleTime = 1000.0f;
        car.assists->Update(FrameTime());
        // Worked through: a rival at 2 degrees gives 2 x 0.2 = 0.4, the player's car at -10 gives
        // -10 x 0.3 x 0.2 = -0.6, and at 30 degrees both pass 1 and are limited.
        const float expected = std::clamp(c.gain * c.angle * 0.2f, -1.0f, 1.0f);
        EXPECT_NEAR(car.assists->SteeringInput, expected, 1e-3f) << c.player << " " << c.angle;
    }
}

TEST_F(AssistsTest, ARivalsAimMovesSidewaysByTheAIsOffsets) {
    struct Case {
        const char* what;
        float distanceToPlayer;
        float avoidAngle;
        float crashAngle;
        float side;
    };
    // The spawn side is 2: half of it near the player; every offset then grows by 0.3 away from the line.
    const Case cases[] = {
        {"well ahead of the player", 10.0f, 0.0f, 0.0f, 0.0f},
        {"near the player", 3.0f, 0.0f, 0.0f, 1.3f},
        {"behind the player", -20.0f, 0.0f, 0.0f, 1.3f},
        {"avoiding a car", 10.0f, -8.0f, 0.0f, -5.3f},
        {"zig-zagging", 3.0f, -8.0f, 4.0f, 4.3f},
    };
    for (const Case& c : cases) {
        CarController& car = Car(false, Driver::AutoPilot);
        car.assists->spawnOffset = 2.0f;
        car.ai->signedDistanceToPlayer = c.distanceToPlayer;
        car.assists->AICrashAngle = c.crashAngle;
        // Rows without an avoid angle leave the avoidance untouched instead of starting one with a
        // zero angle.
        if (c.avoidAngle != 0.0f) {
            car.assists->SetAvoidAngle(c.avoidAngle, 1.0f);
        }
        Aside(car, 0.0f);
        car.assists->Update(FrameTime());
        EXPECT_NEAR(car.assists->sideOffset, c.side, 1e-5f) << c.what;
        // The aim is moved along the target's right axis: the steering follows the offset's side.
        if (c.side != 0.0f && c.avoidAngle != 0.0f) {
            EXPECT_EQ(car.assists->SteeringInput > 0.0f, c.side > 0.0f) << c.what;
        }
    }
}

TEST_F(AssistsTest, AZigZagSwingsTwiceThenEnds) {
    CarController& car = Car(false, Driver::AutoPilot);
    // Well ahead of the player, so the spawn side adds nothing to the swing.
    car.ai->signedDistanceToPlayer = 10.0f;
    car.assists->AICrashAngle = 3.0f;
    Aside(car, 0.0f);
    // This update starts the swing; after it the angle changes as time passes.
    car.assists->Update(FrameTime());
    EXPECT_TRUE(car.assists->zigzaging);
    // The checks fall 0.32, 0.66 and 1.70 s after the start: the angle has turned over once, then
    // turned back, and at last been cleared.
    RunSeconds(0.32f);
    EXPECT_FLOAT_EQ(car.assists->AICrashAngle, -3.0f);
    RunSeconds(0.34f);
    EXPECT_FLOAT_EQ(car.assists->AICrashAngle, 3.0f);
    RunSeconds(1.04f);
    EXPECT_FLOAT_EQ(car.assists->AICrashAngle, 0.0f);
    EXPECT_FALSE(car.assists->zigzaging);
}

TEST_F(AssistsTest, NoSteeringWhileReversing) {
    CarController& car = Car(false, Driver::AutoPilot);
    Aside(car, 20.0f);
    // Forwards, 20 degrees would give 20 x 0.2 = 4, limited to full steering, so the zero comes
    // from reversing.
    car.inputs->isReversing = true;
    car.assists->Update(FrameTime());
    EXPECT_FLOAT_EQ(car.assists->SteeringInput, 0.0f);
}

TEST_F(AssistsTest, ThePlayersSteeringSwitchesTheHelpOffAndItFadesBackAfterAQuarterSecond) {
    CarController& car = Car(true, Driver::Player);
    Aside(car, 20.0f);
    // The full help for the player, 0.025 x 0.5, so the drop to zero is a real change.
    car.assists->currentSteeringSens = 0.0125f;
    // A touch of steering is enough to switch the help off.
    car.inputs->userSteeringInput = 0.02f;
    car.assists->Update(FrameTime());
    EXPECT_FLOAT_EQ(car.assists->currentSteeringSens, 0.0f);
    EXPECT_FLOAT_EQ(car.assists->SteeringInput, 0.0f);

    car.inputs->userSteeringInput = 0.0f;
    RunSeconds(0.2f);
    car.assists->Update(FrameTime());
    EXPECT_FLOAT_EQ(car.assists->currentSteeringSens, 0.0f) << "0.2 s after steering";
    // Now 0.3 s since the steering, past the quarter second, so the next update may start the
    // fade.
    RunSeconds(0.1f);
    car.assists->Update(FrameTime());
    // Toward 0.025 x 0.5 by 4 frame lengths of the way.
    EXPECT_NEAR(car.assists->currentSteeringSens, 0.0125f * 4.0f * FrameTime(), 1e-6f);
    EXPECT_GT(car.assists->SteeringInput, 0.0f);

    // The handbrake holds the help where it is.
    car.inputs->HandbrakeActive = true;
    // The fade would go on rising here, as the value is still below 0.0125, so standing still is
    // the handbrake's doing.
    const float held = car.assists->currentSteeringSens;
    car.assists->Update(FrameTime());
    EXPECT_FLOAT_EQ(car.assists->currentSteeringSens, held);
}

TEST_F(AssistsTest, AntiSpinPushesTheRearFromThirtySevenOrFortyTwoDegreesOfSlide) {
    struct Case {
        float slide;
        bool recentHandbrake;
        bool pushes;
    };
    // The limit is 37 degrees, or 42 shortly after the handbrake: 38 pushes in the one case and
    // not in the other, while 43 pushes even then. The last two rows cover a slide to the other
    // side and one beyond 90 degrees.
    const Case cases[] = {{36.0f, false, false}, {38.0f, false, true},  {38.0f, true, false},
                          {43.0f, true, true},   {-60.0f, false, true}, {120.0f, false, true}};
    for (const Case& c : cases) {
        CarController& car = Car(true, Driver::Player);
        // High above the ground, so no contact disturbs the measured velocity; the grounded flags
        // below are then set by hand, because the push needs them.
        car.GetTransform().SetPosition({0, 30, 0});
        for (auto* wheel : {&car.wheels->fl, &car.wheels->fr, &car.wheels->rl, &car.wheels->rr}) {
            (*wheel)->isGrounded = true;
        }
        // Moving at 25 m/s along a direction turned by the slide from the nose.
        const float speed = 25.0f;
        const Vector3 direction = Quaternion::AngleAxis(-c.slide, Vector3::Up()) * Vector3::Forward();
        car.velocity = direction * speed;
        // The part of the speed along the nose, 25 x cos(slide): 19.7 m/s at 38 degrees, and -12.5
        // at 120, where the car travels backwards.
        car.localForwardVelocity = direction.z * speed;
        car.Rigid->SetVelocity(car.velocity);
        car.inputs->lastHandbrakeTime = c.recentHandbrake ? engine::Time::GameTimeFloat() : -100.0f;
        // The strength computed from a slide is never negative, so a -1 still there afterwards
        // means the push was skipped.
        car.assists->_grip = -1.0f;
        car.assists->FixedUpdate(engine::Time::FixedDeltaTime());
        if (!c.pushes) {
            EXPECT_FLOAT_EQ(car.assists->_grip, -1.0f) << c.slide;
        } else {
            ExpectPush(car, c.slide);
        }
        // One car in the air at a time.
        engine::Destroy(&car.GetSceneObject());
        RunFrames(1);
    }
}

// Repeats the formula from the slide alone. At 38 degrees the strength is 38 / 90 x 0.25 x 0.55 =
// 0.058. At 120 degrees the slide counts as 90, which gives the largest strength, 0.1375. The sign
// of the slide stays in the push, so a slide to the other side pushes the other way.
void AssistsTest::ExpectPush(CarController& car, float slide) {
    const float beta = std::clamp(slide, -90.0f, 90.0f);
    const float grip = std::min(std::abs(beta) / 90.0f, 1.0f) * 0.25f * 0.55f;
    EXPECT_NEAR(car.assists->_grip, grip, 1e-5f) << slide;
    // The push of one step, sideways toward the nose's side: it turns the car back into its travel.
    const float before = car.Rigid->Velocity().x;
    RunSteps(1);
    const float expected = grip * beta * std::clamp(0.02f * std::abs(car.localForwardVelocity), 0.0f, 1.0f) *
                           engine::Time::FixedDeltaTime();
    EXPECT_NEAR(car.Rigid->Velocity().x - before, expected, 0.02f) << slide;
}

TEST_F(AssistsTest, AntiSpinIsForThePlayersGroundedCarOnly) {
    CarController& rival = Car(false, Driver::AutoPilot);
    CarController& player = Car(true, Driver::Player);
    for (CarController* car : {&rival, &player}) {
        // A 60 degree slide without a recent handbrake is well past the limit, but the player's
        // wheels are not marked as grounded here, unlike in the slide test.
        car->velocity = Quaternion::AngleAxis(60.0f, Vector3::Up()) * Vector3::Forward() * 20.0f;
        car->inputs->lastHandbrakeTime = -100.0f;
        car->assists->_grip = -1.0f;
        car->assists->FixedUpdate(engine::Time::FixedDeltaTime());
        EXPECT_FLOAT_EQ(car->assists->_grip, -1.0f);
    }
}

TEST_F(AssistsTest, DriftHandsTheSteeringOverAndBack) {
    CarController& car = Car(false, Driver::AutoPilot);
    car.assists->ChangeDriftState(true);
    EXPECT_FLOAT_EQ(car.assists->aiSteeringIntensity, 0.0f);
    // A second start while already drifting must not store the zero as the value to return to, or
    // the end of the drift would leave the steering at 0 instead of 0.2.
    car.assists->ChangeDriftState(true);
    car.assists->ChangeDriftState(false);
    EXPECT_FLOAT_EQ(car.assists->aiSteeringIntensity, 0.2f);

    // A saved intensity of 0 counts as none, so the reset leaves the current 0.5 alone; once 0.3
    // is saved, it is restored.
    car.assists->orgBrakingIntensity = 0.0f;
    car.assists->brakingIntensity = 0.5f;
    car.assists->ResetBrakingIntensity();
    EXPECT_FLOAT_EQ(car.assists->brakingIntensity, 0.5f) << "nothing saved";
    car.assists->orgBrakingIntensity = 0.3f;
    car.assists->ResetBrakingIntensity();
    EXPECT_FLOAT_EQ(car.assists->brakingIntensity, 0.3f);
}

TEST_F(AssistsTest, SetUpTakesTheFourWheelsInOrder) {
    // Compares identities and not positions, so a mix-up of left and right or front and rear shows
    // even on a symmetric car.
    CarController& car = Car(false, Driver::AutoPilot);
    EXPECT_EQ(car.assists->FL.Get(), &car.wheels->fl->Self());
    EXPECT_EQ(car.assists->FR.Get(), &car.wheels->fr->Self());
    EXPECT_EQ(car.assists->RL.Get(), &car.wheels->rl->Self());
    EXPECT_EQ(car.assists->RR.Get(), &car.wheels->rr->Self());
}

} // namespace
