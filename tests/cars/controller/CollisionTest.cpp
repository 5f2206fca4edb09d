/*
 * Checks what a car makes of a contact: damage, crash, recovery, sound, effects, screen flash and
 * extra mass. Contacts are built with Contact() and handed straight to the car's OnCollision
 * methods, so force, speed and contact point are exact; two tests let the physics world make the
 * contact instead. Results are read from the car, from Probe and from the fixture's spies. The
 * tracker, sound and visuals pointers follow the car RacingCar made last, while the racer and UI
 * spies serve the whole test, so the loops clear what they recorded and destroy their cars between
 * cases.
 */
#include "cars/controller/CarCollision.h"
#include "cars/controller/CollisionFixture.h"
#include "cars/modules/AI.h"
#include "cars/modules/TurboModule.h"
#include "engine/core/Json.h"
#include "engine/math/Random.h"
#include "engine/physics/RigidBody.h"
#include "foundation/constants/Layers.h"
#include "support/LogCapture.h"

#include <memory>
#include <optional>
#include <vector>

using engine::Vector3;
using Module::Cars::CarController;
using Module::Cars::RaceState;

namespace {

class CollisionTest : public cars_test::RacingCarTest {};

using Damage = std::vector<std::pair<bool, float>>;
using Flashes = std::vector<std::pair<float, float>>;

// The cost grows linearly with the squared force, from 0.0082 at no force to 0.03 at 9e11, and
// then stays there: 4.5e11 is half way, so 0.0082 + 0.0218 * 0.5 = 0.0191, and 4e12 still costs
// 0.03. No row crashes, since the line is at most 14 degrees off.
TEST_F(CollisionTest, AHandledHitCostsBetweenTheLightestAndTheCrashLimitsDamageOnTheSideItLandsOn) {
    struct Case {
        double squaredForce;
        // Degrees between the car and the line: a hard hit within 15 degrees only damages.
        float lineAngle;
        // Where the contact lies along the car's length. The car stands at z = 0 facing +z, so 2.5
        // is a hit on the front and -2 one on the rear.
        float pointZ;
        float amount;
        bool front;
    };
    const Case cases[] = {
        {0.0, 0, 2.5f, 0.0082f, true},
        {4.5e11, 0, 2.5f, 0.0082f + 0.0218f * 0.5f, true},
        {4.5e11, 0, -2.0f, 0.0082f + 0.0218f * 0.5f, false},
        {9e11, 14, 2.5f, 0.03f, true},
        {4e12, 0, 2.5f, 0.03f, true},
    };
    // Past the first second, so a first hit may cost.
    RunSeconds(1.2f);
    for (const Case& c : cases) {
        CarController& car = RacingCar(true);
        engine::SceneObject& wall = Barrier();
        TurnLine(c.lineAngle);

        car.OnCollisionEnter(Contact(wall, c.squaredForce, 0.0f, {0, 5, c.pointZ}));

        ASSERT_EQ(racer.damage.size(), 1u) << c.squaredForce;
        EXPECT_EQ(racer.damage[0].first, c.front) << c.pointZ;
        EXPECT_NEAR(racer.damage[0].second, c.amount, 1e-6f) << c.squaredForce;
        // The force passes through a single-precision impulse and is squared again, so the
        // tolerance is relative. For the row without force it is 0, and the value must be exactly
        // 0.
        EXPECT_NEAR(Probe(car).collisionForce(), c.squaredForce, c.squaredForce * 1e-5);
        EXPECT_FALSE(car.IsCrashing() || car.IsRecovering());
        racer.damage.clear();
        car.DestroyCar();
        engine::Destroy(&wall);
        // The destroyed car and wall get a frame to go away, since the next case puts its own in
        // the same places.
        RunFrames(1);
    }
}

TEST_F(CollisionTest, HitsLessThanASecondAfterTheLastCostNothing) {
    CarController& car = RacingCar(true);
    engine::SceneObject& wall = Barrier();
    RunSeconds(1.2f);
    std::vector<float> costs;
    // Seconds to wait before each hit. The third hit comes 1.0 s after the first but 0.5 s after
    // the second, and is expected to be free; the last waits 1.02 s to be clear of the limit.
    for (const float later : {0.0f, 0.5f, 0.5f, 1.02f}) {
        RunSeconds(later);
        racer.damage.clear();
        car.OnCollisionEnter(Contact(wall, 1e11));
        costs.push_back(racer.damage.empty() ? 0.0f : racer.damage[0].second);
    }
    // Each hit counts as the last one, whether it cost or not.
    const float cost = 0.0082f + 0.0218f / 9.0f;
    // 1e11 is a ninth of 9e11, the force at which the ordinary cost peaks, so a hit costs 0.0082 +
    // 0.0218 / 9, about 0.0106.
    EXPECT_NEAR(costs[0], cost, 1e-6f);
    EXPECT_EQ(costs[1], 0.0f);
    EXPECT_EQ(costs[2], 0.0f);
    EXPECT_NEAR(costs[3], cost, 1e-6f);
}

TEST_F(CollisionTest, AHardHitAwayFromTheLineCrashesRecoversOrIsIgnoredByHowFarTheRaceHasGone) {
    struct Case {
        float progress;
        bool crashes;
        bool recovers;
    };
    const Case cases[] = {{50, true, false}, {93.9f, true, false}, {94.5f, false, true}, {98, false, false}};
    for (const Case& c : cases) {
        CarController& car = RacingCar(true);
        engine::SceneObject& wall = Barrier();
        // Beyond the 15 degrees within which a hit of 9e11 would merely damage.
        TurnLine(20);
        tracker->baseProgressDistance = c.progress;
        const float lastCollision = car.lastCollision;

        car.OnCollisionEnter(Contact(wall, 9e11));

        EXPECT_EQ(car.IsCrashing(), c.crashes) << c.progress;
        EXPECT_EQ(car.IsRecovering(), c.recovers) << c.progress;
        // A crash costs a flat 0.12, four times the highest ordinary cost. Being put back or
        // ignored costs nothing.
        const Damage crashDamage{{true, 0.12f}};
        EXPECT_EQ(racer.damage, c.crashes ? crashDamage : Damage{}) << c.progress;
        // The hard hit is heard at full volume, whatever it does.
        ASSERT_FALSE(sound->collisionVolumes.empty());
        EXPECT_EQ(sound->collisionVolumes.back(), 1.0f);
        // None of the three outcomes is recorded as the last collision, so the time read before
        // the hit must still stand.
        EXPECT_EQ(car.lastCollision, lastCollision);
        racer.damage.clear();
        // Destroying the car also ends the slow motion of a crash, so the next case starts at
        // normal speed.
        car.DestroyCar();
        engine::Destroy(&wall);
        RunFrames(1);
    }
}

// A barrier hit ends the boost first (its event does), so this is about other cars.
TEST_F(CollisionTest, WhileTheTurboRunsAnyHitOfACarAwayFromTheLineCrashesTheCar) {
    for (const float lineAngle : {10.0f, 20.0f}) {
        // The rival is made first: each RacingCar call points tracker, sound and visuals at the
        // car it makes, and TurnLine below has to turn the line of the car that is hit.
        CarController& rival = RacingCar(false, {0, 5, 20});
        CarController& car = RacingCar(true);
        racer.controller = &car;
        car.turbo = std::make_unique<Module::Cars::TurboModule>();
        car.turbo->Read(*engine::ParseJson(R"({"levels": [{"fillDuration": 2, "performDuration": 2}]})"));
        car.turbo->Initialize(&racer);
        TurnLine(lineAngle);
        RunSeconds(1.2f);
        // Mid-boost.
        car.turbo->state = Module::Cars::TurboModule::TurboState::Performing;
        car.turbo->Fill = 1.0f;
        // Guards the set-up: without a running turbo this light hit would be an ordinary one at
        // both angles.
        ASSERT_TRUE(car.IsTurboRunning());

        car.OnCollisionEnter(Contact(rival.GetSceneObject(), 1e10));

        EXPECT_EQ(car.IsCrashing(), lineAngle > 15.0f) << lineAngle;
        ASSERT_EQ(racer.damage.size(), 1u);
        // 1e10 is a ninetieth of 9e11, so at 10 degrees the hit costs 0.0082 + 0.0218 / 90, about
        // 0.0084. At 20 degrees the same light touch costs the full 0.12 of a crash.
        EXPECT_NEAR(racer.damage[0].second, lineAngle > 15.0f ? 0.12f : 0.0082f + 0.0218f / 90.0f, 1e-6f);
        racer.damage.clear();
        car.DestroyCar();
        rival.DestroyCar();
        RunFrames(1);
    }
}

// The raised limit is about 1.188e12, so 1.18e12 falls just below it and 1.19e12 just above. Past
// it the rival recovers without crashing, even 30 degrees off its line.
TEST_F(CollisionTest, ARivalIsPutBackAfterAHitAboveItsHigherLimit) {
    CarController& player = RacingCar(true, {0, 5, 20});
    struct Case {
        double squaredForce;
        bool recovers;
    };
    // 1.08e12, raised by the single-precision 1.1 at the hit.
    for (const Case& c : {Case{1.18e12, false}, Case{1.19e12, true}}) {
        CarController& rival = RacingCar(false);
        // Without this pointer the rival would not count the player's car as a hit at all, as the
        // next test shows.
        rival.ai->playerCarCtrl = &player;
        TurnLine(30);

        rival.OnCollisionEnter(Contact(player.GetSceneObject(), c.squaredForce));

        EXPECT_TRUE(Probe(rival).isCollidingWithCar());
        // 1.1f is slightly more than 1.1, which over 1.08e12 adds about 25,700. The tolerance of 1
        // therefore holds the car to the single-precision factor.
        EXPECT_NEAR(Probe(rival).crashLimit(), 1.08e12 * static_cast<double>(1.1f), 1.0);
        EXPECT_EQ(rival.IsRecovering(), c.recovers) << c.squaredForce;
        EXPECT_FALSE(rival.IsCrashing());
        // The racer was handed to the player's car, while the contact is reported to the rival, so
        // nothing is charged.
        EXPECT_TRUE(racer.damage.empty());
        rival.DestroyCar();
        RunFrames(1);
    }
}

TEST_F(CollisionTest, ARivalOnlyCountsThePlayersCarOnceItsDriverKnowsIt) {
    CarController& player = RacingCar(true, {0, 5, 20});
    CarController& rival = RacingCar(false);

    rival.OnCollisionEnter(Contact(player.GetSceneObject(), 1e10));
    EXPECT_FALSE(Probe(rival).isCollidingWithCar() || rival.HasCollision());

    // The same contact follows again. The pointer is the one thing changed, so it decides whether
    // the hit counts.
    rival.ai->playerCarCtrl = &player;
    rival.OnCollisionEnter(Contact(player.GetSceneObject(), 1e10));
    EXPECT_TRUE(Probe(rival).isCollidingWithCar() && rival.HasCollision());
    EXPECT_FLOAT_EQ(rival.Rigid->Mass(), Probe(rival).originalRigidMass() * 1.5f);
}

TEST_F(CollisionTest, ContactsAreIgnoredUnlessTheCarRacesUnderItsDriver) {
    struct Case {
        const char* name;
        bool active;
        RaceState state;
        Module::Cars::Driver driver;
        bool recovering;
        bool handled;
    };
    using Module::Cars::Driver;
    // The autopilot row is about the player's car: RacingCar gives rivals that driver too, and
    // they still handle contacts in the other tests.
    const Case cases[] = {
        {"racing", true, RaceState::Started, Driver::Player, false, true},
        {"out of a drift zone", true, RaceState::OutOfDriftZone, Driver::Player, false, true},
        {"inactive", false, RaceState::Started, Driver::Player, false, false},
        {"autopilot", true, RaceState::Started, Driver::AutoPilot, false, false},
        {"recovering", true, RaceState::Started, Driver::Player, true, false},
        {"finished", true, RaceState::Finished, Driver::Player, false, false},
        {"tutorial", true, RaceState::Tutorial, Driver::Player, false, false},
        {"waiting", true, RaceState::None, Driver::Player, false, false},
    };
    RunSeconds(1.2f);
    for (const Case& c : cases) {
        CarController& car = RacingCar(true);
        engine::SceneObject& wall = Barrier();
        // Applied after RacingCar has finished, so each row that is ignored differs from a fully
        // set-up racing car in a single respect.
        car.SetActiveFlag(c.active);
        car.SetState(c.state);
        car.driver = c.driver;
        car.SetIsRecovering(c.recovering);

        car.OnCollisionEnter(Contact(wall, 1e11, 30.0f));

        EXPECT_EQ(car.HasCollision(), c.handled) << c.name;
        EXPECT_EQ(racer.damage.size(), c.handled ? 1u : 0u) << c.name;
        racer.damage.clear();
        car.DestroyCar();
        engine::Destroy(&wall);
        RunFrames(1);
    }
}

TEST_F(CollisionTest, BarrierAndCarHitsAreHeardSeenAndFlashedByTheirSpeed) {
    struct Case {
        const char* name;
        bool barrier;
        float squaredVelocity;
        bool ignoreEffects;
        std::optional<std::pair<float, float>> volumes;
        int barrierEvents;
        int effects;
        bool flash;
    };
    // A squared speed of 5.0 is heard and 4.9 is not. A flash takes more: 5.0 gives none, while
    // 20.5 on a barrier and 30 on a car do. Ignoring effects drops the visuals, OnCollided and the
    // flash for a car, but a barrier hit keeps all three, and the sound plays either way.
    const Case cases[] = {
        {"silent barrier touch", true, 4.9f, false, std::nullopt, 1, 1, false},
        {"barrier", true, 5.0f, false, std::pair{0.6f, 0.95f}, 1, 1, false},
        {"fast barrier", true, 20.5f, true, std::pair{0.6f, 0.95f}, 1, 1, true},
        {"car", false, 5.0f, false, std::pair{0.5f, 0.8f}, 0, 1, false},
        {"fast car", false, 30.0f, false, std::pair{0.5f, 0.8f}, 0, 1, true},
        {"car without effects", false, 30.0f, true, std::pair{0.5f, 0.8f}, 0, 0, false},
    };
    for (const Case& c : cases) {
        // Rival first again, so that sound and visuals are the spies of the car under test.
        CarController& rival = RacingCar(false, {0, 5, 20});
        CarController& car = RacingCar(true);
        engine::SceneObject& wall = Barrier();
        Probe(car).ignoreCollisionEffects() = c.ignoreEffects;
        int barrierEvents = 0;
        int collided = 0;
        car.OnCollidedBarrier.Add(&barrierEvents, [&barrierEvents] { ++barrierEvents; });
        car.OnCollided.Add(&collided, [&collided] { ++collided; });
        // A fast hit within a second of the last does not flash, so time passes before this one.
        // Flashes recorded up to then are dropped.
        RunFrames(60);
        ui.flashes.clear();

        car.OnCollisionEnter(Contact(c.barrier ? wall : rival.GetSceneObject(), 1e10, c.squaredVelocity));

        EXPECT_TRUE(car.HasCollision()) << c.name;
        EXPECT_FLOAT_EQ(Probe(car).collisionVelocity(), c.squaredVelocity) << c.name;
        ASSERT_EQ(sound->collisionVolumes.size(), c.volumes ? 1u : 0u) << c.name;
        if (c.volumes) {
            EXPECT_GE(sound->collisionVolumes[0], c.volumes->first) << c.name;
            EXPECT_LE(sound->collisionVolumes[0], c.volumes->second) << c.name;
        }
        EXPECT_EQ(barrierEvents, c.barrierEvents) << c.name;
        EXPECT_EQ(visuals->collisionEnters, c.effects) << c.name;
        EXPECT_EQ(collided, c.effects) << c.name;
        const Flashes flash{{0.4f, 0.5f}};
        EXPECT_EQ(ui.flashes, c.flash ? flash : Flashes{}) << c.name;
        car.DestroyCar();
        rival.DestroyCar();
        engine::Destroy(&wall);
        RunFrames(1);
    }
}

// Both hits are fast enough to flash on their own; the second comes 0.2 s after the first and must
// leave the count at one.
TEST_F(CollisionTest, AFastHitWithinASecondOfTheLastDoesNotFlash) {
    CarController& car = RacingCar(true);
    engine::SceneObject& wall = Barrier();
    RunSeconds(1.2f);
    car.OnCollisionEnter(Contact(wall, 1e10, 30.0f));
    RunSeconds(0.2f);
    car.OnCollisionEnter(Contact(wall, 1e10, 30.0f));
    EXPECT_EQ(ui.flashes.size(), 1u);
}

// The mass is 1.5 times the car's own on entry, 1.52 times while contact lasts and back to its own
// on exit. Both factors apply to the original mass: stacked on each other they would give 2.28.
TEST_F(CollisionTest, ContactMakesTheCarHeavierUntilItEnds) {
    CarController& player = RacingCar(true, {0, 5, 20});
    CarController& rival = RacingCar(false);
    engine::SceneObject& wall = Barrier();
    const float mass = Probe(rival).originalRigidMass();

    rival.OnCollisionEnter(Contact(wall, 1e10));
    EXPECT_FLOAT_EQ(rival.Rigid->Mass(), mass * 1.5f);
    rival.OnCollisionStay(Contact(wall, 1e10));
    EXPECT_FLOAT_EQ(rival.Rigid->Mass(), mass * 1.52f);
    EXPECT_TRUE(rival.HasCollision() && rival.isCollidingBarrier);
    rival.OnCollisionExit(Contact(wall, 0));
    EXPECT_FLOAT_EQ(rival.Rigid->Mass(), mass);
    EXPECT_FALSE(rival.HasCollision() || rival.isCollidingBarrier);

    // Touching the player's car too, then the road: the road is no hit.
    rival.OnCollisionStay(Contact(player.GetSceneObject(), 1e10));
    // A stay is enough to count as contact, with no enter before it.
    EXPECT_TRUE(rival.HasCollision());
    engine::SceneObject* ground = engine::SceneObject::Find("Ground");
    ASSERT_NE(ground, nullptr);
    rival.OnCollisionStay(Contact(*ground, 0));
    EXPECT_FALSE(rival.HasCollision());
    // The road clears the contact flag but leaves the mass as the player's car made it.
    EXPECT_FLOAT_EQ(rival.Rigid->Mass(), mass * 1.52f);

    // A crashing car drops back to its own mass.
    rival.SetIsCrashing(true);
    rival.OnCollisionStay(Contact(wall, 1e10));
    EXPECT_FLOAT_EQ(rival.Rigid->Mass(), mass);
    // The wall is still being touched, yet a crashing car does not count it as a collision.
    EXPECT_FALSE(rival.HasCollision());
}

TEST_F(CollisionTest, ThePhysicsWorldReportsABarrierHitAndItsEnd) {
    CarController& car = RacingCar(true);
    engine::SceneObject& wall = Barrier({0, 5, 5});
    const float mass = Probe(car).originalRigidMass();
    // Past the first second, so the hit may cost.
    RunFrames(60);
    car.Rigid->SetVelocity({0, 0, 4});
    bool touched = false;
    // Ends with the first frame that shows contact, so one hit has been charged when the damage is
    // counted. The bound of 100 frames makes a missed wall fail the test instead of hanging it.
    for (int frame = 0; frame < 100 && !touched; ++frame) {
        RunFrames(1);
        touched = car.HasCollision();
    }
    ASSERT_TRUE(touched);
    EXPECT_TRUE(car.isCollidingBarrier);
    ASSERT_EQ(racer.damage.size(), 1u);
    EXPECT_TRUE(racer.damage[0].first);

    // Pulled back, the car leaves the wall and its extra mass.
    car.GetTransform().SetPosition({0, 5, -10});
    // Stopped, the car stays clear of the wall while the next three frames let the physics world
    // report the end of the contact.
    car.Rigid->SetVelocity(Vector3::Zero());
    RunFrames(3);
    EXPECT_FALSE(car.HasCollision() || car.isCollidingBarrier);
    EXPECT_FLOAT_EQ(car.Rigid->Mass(), mass);
    engine::Destroy(&wall);
}

TEST_F(CollisionTest, AnOffroadContactMarksTheCarOffroad) {
    CarController& car = RacingCar(true);
    engine::SceneObject& rocks = Barrier();
    // Barrier() is reused for its shape alone. Off the barrier layer and tagged Offroad, the
    // object marks the car as offroad without counting as a hit.
    rocks.SetLayer(engine::LayerMask::NameToLayer("Default"));
    rocks.SetTag("Offroad");

    car.OnCollisionEnter(Contact(rocks, 1e10));

    EXPECT_TRUE(Probe(car).isOffroad());
    EXPECT_FALSE(car.HasCollision());
}

TEST_F(CollisionTest, TheContactLoggerNamesWhatItsObjectRunsInto) {
    testing_support::LogCapture log;
    engine::SceneObject& box = engine::SceneObject::Create("falling box");
    box.GetTransform().SetPosition({0, 1, 0});
    box.AddComponent<engine::BoxCollider>();
    box.AddComponent<engine::RigidBody>();
    box.AddComponent<Module::Cars::CarCollision>();

    // No contact is handed over here: the box falls from a height of 1, and these frames give it
    // time to reach the ground and CarCollision time to log the ground's name.
    RunFrames(60);

    EXPECT_TRUE(log.Contains("collided Ground"));
}

} // namespace
