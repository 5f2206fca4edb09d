/*
 * Checks when a car is judged stuck, how it is put back on the track and when it may touch other
 * cars again. The timing tests call CheckRecovery or CheckIgnoreCollision in a loop with a fixed
 * frame time instead of running the engine, so the arranged situation does not drift while the
 * timers count. The tests of RecoverAsync run real frames and physics steps, because the recovery
 * spans several of them. Loops over cases destroy their car and run a frame before building the
 * next.
 */
#include "cars/controller/CollisionFixture.h"
#include "cars/race/RoadSurface.h"
#include "cars/race/TrackView.h"
#include "engine/core/Json.h"
#include "engine/math/MathAssertions.h"
#include "engine/physics/Physics.h"
#include "foundation/constants/Layers.h"
#include "foundation/events/Callbacks.h"

#include <functional>
#include <memory>
#include <vector>

using engine::Quaternion;
using engine::Vector3;
using Module::Cars::CarController;
using Module::Cars::RaceState;

namespace {

class RecoveryTest : public cars_test::RacingCarTest {
protected:
    void TearDown() override {
        // The handlers capture locals of a test by reference, and this list is not owned by the
        // fixture, so one left behind could be called after those locals are gone.
        Module::Core::Callbacks::onAnyCarRecovering.Clear();
        RacingCarTest::TearDown();
    }

    // Runs the frame tick's recovery check for the seconds given, at the test's frame time; answers the seconds
    // after which the car began to recover, or a negative value when it did not.
    static float SecondsUntilRecovery(CarController& car, float seconds) {
        // No engine frame runs in the loop below, so the controller's timers take their step from
        // this value.
        Probe(car).deltaTime() = FrameTime();
        // Adding 0.5 rounds to the nearest frame count: a quotient of 499.9999 gives 500 frames,
        // where plain truncation would give 499.
        const int frames = static_cast<int>(seconds / FrameTime() + 0.5f);
        for (int frame = 1; frame <= frames; ++frame) {
            car.CheckRecovery();
            if (car.IsRecovering()) {
                return static_cast<float>(frame) * FrameTime();
            }
        }
        return -1.0f;
    }

    static std::shared_ptr<const Module::Cars::RoadSurface> Road(Module::Core::GroundType ground) {
        auto road = std::make_shared<Module::Cars::RoadSurface>();
        road->ground = ground;
        return road;
    }
};

TEST_F(RecoveryTest, ACarStuckLongEnoughIsPutBack) {
    struct Case {
        const char* name;
        std::function<void(CarController&)> arrange;
        // Seconds after which it is put back; negative: never within 10 s.
        float after;
    };
    const auto grounded = [](int wheels) {
        return [wheels](CarController& car) { car.wheels->SetGroundedWheels(wheels); };
    };
    // Turns the line, not the car, and leaves four wheels down at 10 m/s, so the angle is the only
    // thing that can be wrong.
    const auto turned = [this](float degrees) {
        return [this, degrees](CarController& car) {
            car.wheels->SetGroundedWheels(4);
            car.localForwardVelocity = 10.0f;
            TurnLine(degrees);
        };
    };
    // Several cases come in pairs that differ in one value, to pin down a limit: 2.9 against 3.0
    // m/s at a barrier, or two against three wheels down at the same 60° roll. Times differ by
    // cause, so a changed limit shows up under its case name.
    const std::vector<Case> cases = {
        {"driving along the line", turned(0), -1},
        {"wrong way", turned(100), 2.0f},
        {"reversing fast",
         [](CarController& car) {
             car.wheels->SetGroundedWheels(4);
             car.localForwardVelocity = -5.5f;
         },
         2.0f},
        {"wrong way while deciding on the joker lap",
         [this, turned](CarController& car) {
             // The same 100° as the plain wrong-way case, but the undecided joker lap stretches
             // the wait from 2 s to 6 s.
             turned(100)(car);
             racer.jokerState = Module::Core::CarRacer::JokerState::Determine;
         },
         6.0f},
        {"upside down on two wheels",
         [](CarController& car) {
             car.wheels->SetGroundedWheels(2);
             car.localForwardVelocity = 10.0f;
             car.GetTransform().SetRotation(Quaternion::Euler(0, 0, 60));
         },
         0.4f},
        {"tipped on three wheels",
         [](CarController& car) {
             car.wheels->SetGroundedWheels(3);
             car.localForwardVelocity = 10.0f;
             car.GetTransform().SetRotation(Quaternion::Euler(0, 0, 60));
         },
         -1},
        {"no wheel down", grounded(0), 1.65f},
        {"one wheel down", grounded(1), 2.0f},
        {"slow across the line",
         [turned](CarController& car) {
             turned(85)(car);
             car.localForwardVelocity = 2.0f;
         },
         2.0f},
        {"slow against a barrier",
         [](CarController& car) {
             car.wheels->SetGroundedWheels(4);
             car.SetHasCollision(true);
             car.localForwardVelocity = 2.9f;
         },
         2.0f},
        {"pushing along a barrier",
         [](CarController& car) {
             car.wheels->SetGroundedWheels(4);
             car.SetHasCollision(true);
             car.localForwardVelocity = 3.0f;
         },
         -1},
        {"on rock",
         [turned](CarController& car) {
             // Driving well along the line rules out the other causes, so the 3.5 s come from the
             // rock alone.
             turned(0)(car);
             car.ChangeRoadSettings(Road(Module::Core::GroundType::Rock));
         },
         3.5f},
    };
    for (const Case& c : cases) {
        CarController& car = RacingCar(true);
        // The racer is shared by the cars of the loop; without this the joker case's state would
        // carry over into later cases. It has to come before arrange, which may set it again.
        racer.jokerState = Module::Core::CarRacer::JokerState::None;
        c.arrange(car);

        const float after = SecondsUntilRecovery(car, 10.0f);

        if (c.after < 0) {
            EXPECT_LT(after, 0.0f) << c.name;
        } else {
            // A timer runs out once it exceeds its limit, in the frame that reaches it or the next.
            EXPECT_GE(after, c.after - 1e-4f) << c.name;
            // With frames of 0.02 s, a limit of 2 s accepts 2.00 to 2.02 s; the extra 1e-4 absorbs
            // rounding in the multiplied frame time.
            EXPECT_LE(after, c.after + FrameTime() + 1e-4f) << c.name;
        }
        car.DestroyCar();
        RunFrames(1);
    }
}

TEST_F(RecoveryTest, RockTimeAddsUpOverSeparateStretches) {
    CarController& car = RacingCar(true);
    car.wheels->SetGroundedWheels(4);
    car.localForwardVelocity = 10.0f;
    car.ChangeRoadSettings(Road(Module::Core::GroundType::Rock));
    EXPECT_LT(SecondsUntilRecovery(car, 2.0f), 0.0f);
    car.ChangeRoadSettings(Road(Module::Core::GroundType::Gravel));
    // Gravel neither adds to the rock time nor resets it, even over 5 s.
    EXPECT_LT(SecondsUntilRecovery(car, 5.0f), 0.0f);
    car.ChangeRoadSettings(Road(Module::Core::GroundType::Rock));
    // Of the 3.5 s allowed on rock 2 s are used, leaving 1.5 s, plus the frame in which the timer
    // exceeds its limit.
    EXPECT_NEAR(SecondsUntilRecovery(car, 5.0f), 1.52f, 0.011f);
}

TEST_F(RecoveryTest, ACarBeingResetOnlyClearsItsChecks) {
    CarController& car = RacingCar(true);
    car.wheels->SetGroundedWheels(0);
    car.SetIsCrashing(true);
    // Values other than zero, so that the zeros below prove a reset. With no wheel down the car
    // would otherwise be a candidate for recovery.
    Probe(car).waitForRecoverSeconds() = 5.0f;
    Probe(car).offroadTimer() = 3.0f;
    car.isWrongWay = true;

    car.CheckRecovery();

    EXPECT_FALSE(car.IsRecovering());
    EXPECT_EQ(Probe(car).waitForRecoverSeconds(), 0.0f);
    EXPECT_EQ(Probe(car).offroadTimer(), 0.0f);
    EXPECT_FALSE(car.isWrongWay);
}

TEST_F(RecoveryTest, RecoveryPutsTheCarOnTheLineAndPushesItOffAlongIt) {
    struct Case {
        bool player;
        bool autoThrottle;
        // The push per kilogram of mass, as an acceleration.
        float push;
    };
    // Only a player who works the throttle gets the full push; auto throttle and rivals get half.
    for (const Case& c : {Case{true, false, 0.1f}, Case{true, true, 0.05f}, Case{false, false, 0.05f}}) {
        CarController& car = RacingCar(c.player);
        InputManager::SetAutoThrottle(c.autoThrottle);
        // Sideways speed and spin, so the zeros checked later show that the old motion was
        // removed.
        car.Rigid->SetVelocity({3, 0, 20});
        car.Rigid->SetAngularVelocity({0, 2, 0});
        int recovering = 0;
        int anyRecovering = 0;
        car.OnCarRecovering.Add(&recovering, [&recovering] { ++recovering; });
        Module::Core::Callbacks::onAnyCarRecovering.Add(&anyRecovering, [&anyRecovering] { ++anyRecovering; });

        // The part up to the first wait runs inside this call, so the checks below need no frame
        // in between.
        car.RecoverAsync().Forget();

        EXPECT_TRUE(car.IsRecovering());
        EXPECT_TRUE(sound->paused);
        // The car's own event is raised for the player only, the global one for rivals too.
        EXPECT_EQ(recovering, c.player ? 1 : 0);
        EXPECT_EQ(anyRecovering, 1);
        EXPECT_EQ(Probe(car).carCollider()->GetSceneObject().Layer(), Module::Core::Layers::IgnoreCarCollision());
        EXPECT_TRUE(Near(car.GetTransform().Position(), tracker->respawnPosition + Vector3(0, 0.4f, 0)));
        EXPECT_TRUE(SameRotation(car.GetTransform().Rotation(), tracker->respawnRotation));
        EXPECT_TRUE(Near(car.Rigid->Velocity(), Vector3::Zero()));
        EXPECT_TRUE(Near(car.Rigid->AngularVelocity(), Vector3::Zero()));

        // A second recovery while this one runs is not started.
        car.RecoverAsync().Forget();
        EXPECT_EQ(anyRecovering, 1);

        RunSeconds(0.04f);
        EXPECT_TRUE(car.IsRecovering());
        // The recovery ends on a physics step, so one more step has to run after the 0.04 s wait.
        RunSteps(1);
        EXPECT_FALSE(car.IsRecovering() || car.IsCrashing());
        EXPECT_FALSE(sound->paused);
        // Pushed along the line (+x) for one physics step.
        const Vector3 velocity = car.Rigid->Velocity();
        // For a mass of 1200 and a step of 0.02 s, 0.1 gives 2.4 m/s and 0.05 gives 1.2 m/s, far
        // enough apart for the tolerance to tell them from each other.
        EXPECT_NEAR(velocity.x, car.Rigid->Mass() * c.push * engine::Time::FixedDeltaTime(), 0.05f);
        EXPECT_NEAR(velocity.z, 0.0f, 1e-3f);
        // Both counters belong to this round of the loop, so their handlers must go before the
        // round ends.
        car.OnCarRecovering.Clear();
        Module::Core::Callbacks::onAnyCarRecovering.Clear();
        car.DestroyCar();
        RunFrames(1);
    }
}

TEST_F(RecoveryTest, OnlyARacingCarIsPutBack) {
    for (const RaceState state : {RaceState::None, RaceState::Finished, RaceState::Tutorial}) {
        CarController& car = RacingCar(false);
        car.SetState(state);
        car.RecoverAsync().Forget();
        EXPECT_FALSE(car.IsRecovering());
        car.DestroyCar();
        RunFrames(1);
    }
}

TEST_F(RecoveryTest, AfterARecoveryTheCarPassesThroughCarsUntilNoneIsWithinTwoMetresAtACheck) {
    CarController& car = RacingCar(true);
    CarController& rival = RacingCar(false, {2.5f, 5, 0});
    car.SetIgnoreCollision(true);
    Probe(car).deltaTime() = FrameTime();
    const auto ignoring = [&car] {
        return Probe(car).carCollider()->GetSceneObject().Layer() == Module::Core::Layers::IgnoreCarCollision();
    };
    // Checks every 2 s: the rival's body is 1.75 m away at the first.
    for (int frame = 0; frame < engine::GameFrame::In(2.2f); ++frame) {
        car.CheckIgnoreCollision();
    }
    EXPECT_TRUE(ignoring());

    rival.GetTransform().SetPosition({10, 5, 0});
    // The loops run no physics step, so the moved collider has to be synced by hand, or the next
    // check would still find the rival at its old place.
    engine::Physics::SyncTransforms();
    // This brings the total to 2.2 + 1.8 = 4.0 s. The rival is already gone, yet the car keeps
    // ignoring until the second check runs, within the following 0.3 s.
    for (int frame = 0; frame < engine::GameFrame::In(1.8f); ++frame) {
        car.CheckIgnoreCollision();
    }
    EXPECT_TRUE(ignoring());
    for (int frame = 0; frame < engine::GameFrame::In(0.3f); ++frame) {
        car.CheckIgnoreCollision();
    }
    EXPECT_FALSE(ignoring());
    EXPECT_EQ(Probe(car).carCollider()->GetSceneObject().Layer(), Module::Core::Layers::Player());
}

TEST_F(RecoveryTest, HeavyFastCarsAboutToHitOffroadSceneryAreResetWhereTheTrackChecksForIt) {
    struct Case {
        const char* name;
        const char* tag;
        float speed;
        bool check;
        bool inDriftZone;
        bool recovers;
    };
    // The limit set below is 1200 * 25 = 30000, mass times speed squared. At 10 m/s the car
    // reaches 120000 and is over it; at 2 m/s it has 4800. The last three cases are fast enough
    // and each lack one other condition.
    const Case cases[] = {
        {"fast at rocks", "Offroad", 10, true, false, true},
        {"slow at rocks", "Offroad", 2, true, false, false},
        {"fast at a plain wall", "Untagged", 10, true, false, false},
        {"unchecked track", "Offroad", 10, false, false, false},
        {"in a drift zone", "Offroad", 10, true, true, false},
    };
    ASSERT_NE(Module::Cars::TrackView::Current(), nullptr);
    Module::Cars::TrackView* track = &cars_test::EditTrack();
    for (const Case& c : cases) {
        track->offroadCheckEnabled = c.check;
        // 1200 kg at 5 m/s.
        track->offroadRecoverForce = 1200.0f * 25.0f;
        CarController& car = RacingCar(true);
        car.wheels->SetGroundedWheels(4);
        car.localForwardVelocity = 10.0f;
        car.inDriftZone = c.inDriftZone;
        // Its near face 1.5 m ahead.
        engine::SceneObject& rocks = Barrier({0, 5, 2});
        rocks.SetLayer(engine::LayerMask::NameToLayer("Default"));
        rocks.SetTag(c.tag);
        // Rocks and car were placed without a physics step, so the scene must be synced before the
        // check looks ahead.
        engine::Physics::SyncTransforms();
        car.Rigid->SetVelocity({0, 0, c.speed});
        Probe(car).deltaTime() = FrameTime();

        // A single check is one frame, too short for the stuck timers, the shortest of which above
        // is 0.4 s; a recovery here comes from the scenery.
        car.CheckRecovery();

        EXPECT_EQ(car.IsRecovering(), c.recovers) << c.name;
        car.DestroyCar();
        // Rocks left standing would still be ahead of the next car and could trigger a recovery in
        // a case that expects none.
        engine::Destroy(&rocks);
        RunFrames(1);
    }
}

} // namespace
