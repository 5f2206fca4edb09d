/*
 * Checks how a computer-driven rival adapts to the player: its torque factor or target speed, its
 * reaction to ray sensors, the firing of its turbo and how much of it is drawn at a distance. The
 * fixture spawns the player behind the rival; Rival then sets up the rival's AI for a difficulty,
 * and Place fixes the gap and the race progress. Tests put values straight into the AI, assists
 * and engine, run a single step such as Update, ApplySensor or CheckTurbo, and read the outcome
 * from the same objects. Rival has to come before Place and before a test's own values, because
 * Place uses the path length that Rival sets. Seeded random draws keep the results repeatable.
 */
#include "cars/modules/AI.h"

#include "cars/controller/CarTest.h"
#include "cars/modules/Assists.h"
#include "cars/modules/Engine.h"
#include "cars/modules/TurboModule.h"
#include "cars/presentation/CarVisualsSeam.h"
#include "cars/race/CarRacer.h"
#include "cars/tracker/WaypointTracker.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/time/Time.h"
#include "foundation/constants/Layers.h"
#include "foundation/constants/Tags.h"

#include <cstring>

using Module::Cars::AI;
using Module::Cars::CarController;
using Module::Cars::RaceState;
using Module::Cars::TurboModule;
using Module::Core::Difficulty;
using Module::Core::Phase;

namespace {

// What the visibility check asks of the car's visuals.
class SpyVisuals : public Module::Cars::CarVisualsSeam {
public:
    // The arguments of one SetActive call; the defaulted comparison lets a test compare whole
    // lists of calls.
    struct Shown {
        bool active;
        bool visualsHidden;
        float snapInterval;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    // Both lists keep the order of the calls, and an empty one means that the call was never made.
    std::vector<Shown> shown;
    std::vector<bool> optimized;
    void SetActive(bool active, bool visualsHidden, float snapInterval) override {
        shown.push_back({active, visualsHidden, snapInterval});
    }
    void SetOptimization(bool optimize) override { optimized.push_back(optimize); }
};

class AITest : public cars_test::CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        // Seeded before the cars are spawned, so draws made during their set-up repeat too.
        engine::Random::SeedSimulation(7);
        player = &SpawnCar({0, 0.6f, -20});
        player->SetIsPlayer(true);
        playerRacer.controller = player;
        Module::Core::CarRacer::player = &playerRacer;
        rivalCar = &SpawnCar({0, 0.6f, 0});
        rivalCar->SetIsPlayer(false);
        // Set before any test calls Init, after which the AI's rival pointer is expected to be
        // this racer.
        rivalCar->SetRacerData(&rival);
        rivalCar->assists->Initialize(rivalCar);
        rivalCar->engine->Initialize(rivalCar);
    }

    // The rival's AI set up at the difficulty, with the path length given so the path rate is readable.
    AI& Rival(Difficulty difficulty) {
        // Works on the car's own AI, so calling it again with another difficulty sets up the same
        // object anew, as the loops over cases do.
        AI& ai = *rivalCar->ai;
        ai.Init(rivalCar, difficulty);
        // Set after Init so that this length stands: with 100, a progress distance of 50 reads as
        // a path rate of 0.5.
        rivalCar->WP_Tracker->PathLength = 100.0f;
        return ai;
    }

    // The rival's lead over the player (negative behind) and its race progress 0..1.
    void Place(float lead, float pathRate) {
        // Both positions are counted from 500, so a rival behind the player still has positive
        // progress: a lead of -35 gives 465.
        rivalCar->WP_Tracker->realProgress = 500.0f + lead;
        player->WP_Tracker->realProgress = 500.0f;
        rivalCar->WP_Tracker->baseProgressDistance = pathRate * rivalCar->WP_Tracker->PathLength;
        // Recomputed here because tests call CatchUpTorque directly, without an Update in between.
        rivalCar->ai->CalculateDistanceToPlayer();
    }

    // A box on the layer with the tag, for the sensors to find.
    static engine::SceneObject& Obstacle(const engine::Vector3& position, int layer, const char* tag) {
        engine::SceneObject& object = engine::SceneObject::Create("obstacle");
        object.SetLayer(layer);
        object.SetTag(tag);
        object.GetTransform().SetPosition(position);
        // The box is 0.2 deep, so its near face lies 0.1 in front of the given position.
        object.AddComponent<engine::BoxCollider>().SetSize({0.2f, 2.0f, 0.2f});
        return object;
    }

    // A buffer entry for the object's collider.
    static engine::RaycastHit Hit(engine::SceneObject& object, float distance) {
        // Filled in by hand, without casting a ray, so a test can pick the distance and the object
        // freely.
        engine::RaycastHit hit;
        hit.distance = distance;
        hit.collider = object.GetComponent<engine::BoxCollider>();
        hit.sceneObject = &object;
        return hit;
    }

    // A rival that reports its turbo as the race core's rival does.
    struct TurboRival : Module::Core::CarRacer {
        Callback<bool> TurboStateChangedEvent;
        // Passes the virtual call on to an event, so a test can listen to what the AI reports to
        // its racer.
        void TurboStateChanged(bool on) override { TurboStateChangedEvent(on); }
    };

    Module::Core::CarRacer playerRacer;
    TurboRival rival;
    CarController* player = nullptr;
    CarController* rivalCar = nullptr;
};

TEST_F(AITest, ARivalLevelWithThePlayerGetsTheDifficultysFactor) {
    struct Case {
        Difficulty difficulty;
        float pathRate;
        float expected;
    };
    // The Easy rows fall along 1 - 0.3 x pathRate: 1.0 at the start, 0.85 halfway and 0.7 at the
    // end. The other difficulties are checked at the halfway point only.
    const Case cases[] = {
        {Difficulty::Hard, 0.5f, 1.15f}, {Difficulty::Imposible, 0.5f, 1.15f}, {Difficulty::Medium, 0.5f, 0.95f},
        {Difficulty::Easy, 0.0f, 1.0f},  {Difficulty::Easy, 0.5f, 0.85f},      {Difficulty::Easy, 1.0f, 0.7f},
    };
    for (const Case& c : cases) {
        AI& ai = Rival(c.difficulty);
        Place(0.0f, c.pathRate);
        EXPECT_FLOAT_EQ(ai.CatchUpTorque(), c.expected) << static_cast<int>(c.difficulty) << " at " << c.pathRate;
    }
}

TEST_F(AITest, FarAheadTheFactorDropsToTheLongDistanceValueAndTheTurboDoesNotFloorIt) {
    AI& ai = Rival(Difficulty::Hard);
    // The leads below are picked around 1.5 x 25 = 37.5: 40 lies beyond it and 30 within. With
    // another maxDistance they would test something else, so the test stops here.
    ASSERT_FLOAT_EQ(ai.maxDistance, 25.0f);
    ai.turboRunning = true;
    Place(40.0f, 0.5f);
    EXPECT_FLOAT_EQ(ai.CatchUpTorque(), AI::longDistTorqueHack);
    // Within 1.5 x maxDistance the turbo floor holds the factor up.
    Place(30.0f, 0.5f);
    EXPECT_FLOAT_EQ(ai.CatchUpTorque(), ai.turboTorque);
}

TEST_F(AITest, AMediumRivalFarBehindEarlyInTheRaceGetsTheFullCatchUp) {
    AI& ai = Rival(Difficulty::Medium);
    // These values replace what Rival has set, so they must follow it. The field oran holds 1 /
    // maxDistance and has to change along with it.
    ai.backMinTorque = 0.8f;
    ai.addCompetitivity = 1.0f;
    ai.maxDistance = 35.0f;
    ai.oran = 1.0f / 35.0f;
    // A gap of 35 times 1/35 gives the full distance rate of 1, and halfway along the path gives a
    // path rate of 0.5. The product below is then 2 x 0.985 = 1.97.
    Place(-35.0f, 0.5f);
    // Lerp(0.8, 2, 1) x Lerp(0.97, 1, 0.5).
    EXPECT_NEAR(ai.CatchUpTorque(), 1.97f, 1e-5f);
    EXPECT_FLOAT_EQ(ai.distanceRate, 1.0f);
    EXPECT_FLOAT_EQ(ai.pathRate, 0.5f);
}

TEST_F(AITest, WhileThePlayerBoostsTheTargetSpeedIsCappedInsteadOfTheTorque) {
    struct Case {
        Difficulty difficulty;
        float lead;
        float expected;
    };
    // With the timeout flag cleared the player counts as boosting, which moves the AI's control
    // from the torque to the target speed.
    player->IsTurboTimeout = false;
    rivalCar->SetState(RaceState::Started);
    for (const Case& c :
         {Case{Difficulty::Imposible, 5.0f, 0.0f}, Case{Difficulty::Hard, 0.0f, 0.65f},
          Case{Difficulty::Hard, 15.0f, 0.8f - 0.15f * 15.0f * AI::ONBES},
          Case{Difficulty::Medium, -15.0f, 0.65f + 0.15f * 15.0f * AI::ONBES}, Case{Difficulty::Easy, 40.0f, 0.65f}}) {
        AI& ai = Rival(c.difficulty);
        // A marker value: finding it unchanged after Update shows that the torque was left alone.
        rivalCar->engine->AITorqueHack = 0.33f;
        Place(c.lead, 0.5f);
        // The 0 in the Imposible row is never used; its target depends on addCompetitivity, which
        // is known only once the AI has been set up.
        const float expected = c.difficulty == Difficulty::Imposible ? 1.0f + ai.addCompetitivity : c.expected;

        ai.Update(FrameTime());

        EXPECT_NEAR(rivalCar->assists->AIDesiredSpeedPercent, expected, 1e-5f) << c.lead;
        // The capped target is set to hold for one second of game time from now.
        EXPECT_NEAR(rivalCar->assists->AIDesiredSpeedPercentChangeTime, engine::Time::GameTime() + 1.0, 1e-5);
        EXPECT_FLOAT_EQ(rivalCar->engine->AITorqueHack, 0.33f);
    }
}

TEST_F(AITest, AtHighCautionNoFactorAboveTheCapReachesTheEngine) {
    AI& ai = Rival(Difficulty::Imposible);
    rivalCar->SetState(RaceState::Started);
    // Fifteen behind the player, where the uncapped factor lies above 1.05, as the second half
    // confirms.
    Place(-15.0f, 0.5f);
    rivalCar->assists->cautious = 0.8f;
    ai.Update(FrameTime());
    EXPECT_FLOAT_EQ(rivalCar->engine->AITorqueHack, 1.05f);

    // The same place with less caution gives a higher factor, which proves that the cap, and not
    // the distance, held it at 1.05. The switch lies somewhere between 0.6 and 0.8.
    rivalCar->assists->cautious = 0.6f;
    ai.Update(FrameTime());
    EXPECT_GT(rivalCar->engine->AITorqueHack, 1.05f);
}

TEST_F(AITest, TheFinishedRivalRunsAtHalfTorqueWithoutAvoidance) {
    AI& ai = Rival(Difficulty::Hard);
    // Starts away from zero so that the final check shows Update clearing it.
    ai.avoidCarAngle = 3.0f;
    rivalCar->SetState(RaceState::Finished);
    ai.Update(FrameTime());
    EXPECT_FLOAT_EQ(rivalCar->engine->AITorqueHack, 0.5f);
    EXPECT_FLOAT_EQ(ai.avoidCarAngle, 0.0f);
}

TEST_F(AITest, NewPlayersMeetSoftenedRivalsThatHardenWithTheirWins) {
    struct Case {
        Difficulty difficulty;
        bool rallycross;
        int wins;
        float g;
    };
    // The factor g starts from a base and reaches 1 at 20 wins: base + (1 - base) x wins / 20. For
    // Medium with 10 wins that is 0.66 + 0.34 x 0.5 = 0.83, and for Easy rallycross with 15 wins
    // 0.52 + 0.48 x 0.75 = 0.88. A Hard rival isn't softened even with no wins.
    const Case cases[] = {
        {Difficulty::Medium, false, 10, 0.66f + 0.34f * 0.5f},
        {Difficulty::Easy, false, 10, 0.38f + 0.62f * 0.5f},
        {Difficulty::Medium, true, 0, 0.8f},
        {Difficulty::Easy, true, 15, 0.52f + 0.48f * 0.75f},
        {Difficulty::Medium, false, 20, 1.0f},
        {Difficulty::Hard, false, 0, 1.0f},
    };
    for (const Case& c : cases) {
        // The same draws for both, so only the wins differ.
        AI full;
        // Seeded again before each of the two calls; without that, the second AI would continue
        // the random sequence and get other draws.
        engine::Random::SeedSimulation(3);
        full.ApplyDifficulty(c.difficulty, {.level = 2, .rallycross = c.rallycross, .wins = 20});
        AI tuned;
        engine::Random::SeedSimulation(3);
        tuned.ApplyDifficulty(c.difficulty, {.level = 2, .rallycross = c.rallycross, .wins = c.wins});
        EXPECT_NEAR(tuned.addCompetitivity, full.addCompetitivity * c.g, 1e-5f) << c.wins;
        EXPECT_NEAR(tuned.frontMinTorque, full.frontMinTorque * c.g, 1e-5f) << c.wins;
        EXPECT_NEAR(tuned.backMinTorque, full.backMinTorque * c.g, 1e-5f) << c.wins;
    }
}

TEST_F(AITest, TheDifficultyTableSetsTheCatchUpConstants) {
    AI ai;
    ai.ApplyDifficulty(Difficulty::Medium, {.level = 3, .playerLevel = 4, .rallycross = true});
    EXPECT_FLOAT_EQ(ai.minTorqueHack, 0.6f + 0.016f + 0.005f + 0.008f);
    EXPECT_FLOAT_EQ(ai.turboTorque, 0.95f);
    EXPECT_FLOAT_EQ(ai.oran, 1.0f / 35.0f);

    // The same object is set up again, so values left over from the Medium call would show here.
    ai.ApplyDifficulty(Difficulty::Easy, {.level = 2});
    EXPECT_FLOAT_EQ(ai.turboTorque, 0.92f);
    EXPECT_FLOAT_EQ(ai.frontMinTorque, 0.58f);
    EXPECT_FLOAT_EQ(ai.backMinTorque, 0.54f);
    EXPECT_FLOAT_EQ(ai.addCompetitivity, 0.92f);

    ai.ApplyDifficulty(Difficulty::Hard, {.rallycross = true, .playerGroupB = true});
    // Checked as a range, and below as a whole number, since this test doesn't fix the seed for
    // the draw itself.
    EXPECT_GE(ai.maxDistance, 15.0f);
    EXPECT_LE(ai.maxDistance, 19.0f);
    EXPECT_FLOAT_EQ(ai.maxDistance, static_cast<float>(static_cast<int>(ai.maxDistance)));
    EXPECT_FLOAT_EQ(ai.frontMinTorque, 1.025f);
    EXPECT_FLOAT_EQ(ai.backMinTorque, 1.21f);
    EXPECT_FLOAT_EQ(ai.addCompetitivity, 1.2f);
    EXPECT_FLOAT_EQ(ai.slowDownDuration, 0.6f);
}

TEST_F(AITest, ACarHalfAMetreAheadOfTheFrontRaySlowsTheRivalToSixteenPercent) {
    AI& ai = Rival(Difficulty::Hard);
    // Limits the rays to the car layer, so the ground and other scenery can't be what slows the
    // rival.
    ai.detectLayers = engine::LayerMask::Bit(Module::Core::Layers::Car());
    const engine::Transform& transform = rivalCar->GetTransform();
    // The front ray starts 1.8 m ahead of the pivot and 0.5 m up; the box's near face stands 0.5 m beyond it.
    Obstacle(transform.Position() + engine::Vector3(0, 0.5f, 1.8f + 0.5f + 0.1f), Module::Core::Layers::Car(),
             Module::Core::Tags::Player);
    // The box has just been moved through its transform, and the physics scene must take that over
    // before a ray can hit it there.
    engine::Physics::SyncTransforms();

    ai.Sensors();

    // The slower target is set to hold for slowDownDuration, counted from the current game time.
    EXPECT_NEAR(rivalCar->assists->AIDesiredSpeedPercent, 0.16f, 1e-4f);
    EXPECT_NEAR(rivalCar->assists->AIDesiredSpeedPercentChangeTime, engine::Time::GameTime() + ai.slowDownDuration,
                1e-5);
}

TEST_F(AITest, TheTenRaysAreTheTablesOriginsAndTurnsToTheBit) {
    using engine::Quaternion;
    using engine::Vector3;
    const auto turn = [](float degrees, const Vector3& up, const Vector3& direction) {
        return Quaternion::AngleAxis(degrees, up) * direction;
    };
    AI ai;
    // A level car, a slightly tilted one, one nearly upside down and one lying on its side, so the
    // car's own up differs from the world's.
    for (const Quaternion pose : {Quaternion::Identity(), Quaternion::Euler(3, 117, -8), Quaternion::Euler(178, -40, 5),
                                  Quaternion::Euler(-12.5f, 263.1f, 91)}) {
        // Includes no turn, a right angle, a negative angle, more than a full circle and a tiny
        // angle, where a shortcut in the rotation would be most likely to differ.
        for (const float angle : {16.0f, 40.0f, 0.0f, 90.0f, 135.7f, -25.0f, 370.0f, 1e-3f}) {
            ai.frontSensorsAngle = angle;
            // Differs from the front angle for every value in the list, such as 15 for 16 and 33
            // for 40, so swapping the two would be noticed.
            ai.sideSensorsAngle = 0.75f * angle + 3.0f;
            const Vector3 p(12.5f, 0.3f, -407.25f);
            const Vector3 u = pose * Vector3::Up();
            const Vector3 f = pose * Vector3::Forward();
            const Vector3 r = pose * Vector3::Right();
            const Vector3 o = p + u * 0.5f + f * ai.fwdMidOriginDist;
            // The side rays start half a metre up along the world's up, while the front ones use
            // the car's own; on a tilted car these are different points.
            const Vector3 w = p + Vector3::Up() * 0.5f;
            const float side = ai.sideSensorsAngle;
            // The order is part of the contract, as ApplySensor picks its counters by index:
            // front, rear, two at the front left, two on the left side, then the same four on the
            // right.
            const engine::Ray expected[] = {
                {o, f},
                {p + u * 0.5f - f * (0.7f * ai.fwdMidOriginDist), -f},
                {o - r * ai.sideMidDist, f},
                {o - r * ai.sideMidDist, turn(-angle, u, f)},
                {w, turn(-side, u, -r)},
                {w, turn(side, u, -r)},
                {o + r * ai.sideMidDist, f},
                {o + r * ai.sideMidDist, turn(angle, u, f)},
                {w, turn(-side, u, r)},
                {w, turn(side, u, r)},
            };
            const auto rays = ai.SensorRays(p, u, f, r);
            for (int i = 0; i < AI::SensorCount; ++i) {
                // Compares bytes, not values, so even a zero of the other sign fails. The expected
                // rays must therefore be computed with the same order of operations as the tested
                // ones.
                EXPECT_EQ(std::memcmp(&rays[i].origin, &expected[i].origin, sizeof(Vector3)), 0) << "ray " << i;
                EXPECT_EQ(std::memcmp(&rays[i].direction, &expected[i].direction, sizeof(Vector3)), 0)
                    << "ray " << i << " at " << angle << " degrees";
            }
        }
    }
}

TEST_F(AITest, EveryRayLiesWithinTheSensorsReach) {
    using engine::Quaternion;
    using engine::Vector3;
    AI ai;
    struct Geometry {
        float forward, side, mid, sideway, frontAngle, sideAngle;
    };
    for (const Quaternion pose : {Quaternion::Identity(), Quaternion::Euler(3, 117, -8), Quaternion::Euler(178, -40, 5),
                                  Quaternion::Euler(-12.5f, 263.1f, 91)}) {
        // Besides ordinary settings, the rows cover negative offsets, angles that turn the front
        // rays backwards and all zeros, where the lengths vanish.
        for (const Geometry& g :
             {Geometry{1.8f, 0.8f, 5.0f, 3.5f, 16.0f, 40.0f}, Geometry{-2.0f, -1.1f, 9.0f, 0.5f, 170.0f, -5.0f},
              Geometry{0.3f, 2.5f, 1.0f, 7.0f, -95.0f, 360.0f}, Geometry{0, 0, 0, 0, 0, 0}}) {
            ai.fwdMidOriginDist = g.forward;
            ai.sideMidDist = g.side;
            ai.midSensorLength = g.mid;
            ai.sidewaySensorLength = g.sideway;
            ai.frontSensorsAngle = g.frontAngle;
            ai.sideSensorsAngle = g.sideAngle;
            const Vector3 p(12.5f, 0.3f, -407.25f);
            const Vector3 u = pose * Vector3::Up();
            const Vector3 f = pose * Vector3::Forward();
            const Vector3 r = pose * Vector3::Right();
            const engine::Bounds reach = ai.SensorReach(p, u, f, r);
            const auto rays = ai.SensorRays(p, u, f, r);
            for (int i = 0; i < AI::SensorCount; ++i) {
                // A box that holds both ends of a ray holds everything between them, so two points
                // per ray are enough.
                EXPECT_TRUE(reach.Contains(rays[i].origin)) << "ray " << i;
                EXPECT_TRUE(reach.Contains(rays[i].GetPoint(ai.SensorLength(i)))) << "ray " << i;
            }
        }
    }
}

TEST_F(AITest, EqualLeftAndRightSumsSteerToTheRight) {
    AI ai;
    EXPECT_FLOAT_EQ(ai.AvoidAngle(), 0.0f);
    // Left and right both add up to 0.04, and the tie gives the negative angle, -1.8 x 0.04 =
    // -0.072.
    ai.avoidSol = {0.02f, 0.02f, 0, 0, 0};
    ai.avoidSag = {0, 0, 0.04f, 0, 0};
    EXPECT_NEAR(ai.AvoidAngle(), -1.8f * 0.04f, 1e-6f);
    // The left sum grows to 0.06 and outweighs the right. The result, 1.8 x 0.06 = 0.108, uses the
    // larger sum and not the difference between the two.
    ai.avoidSol[4] = 0.02f;
    EXPECT_NEAR(ai.AvoidAngle(), 1.8f * 0.06f, 1e-6f);
}

TEST_F(AITest, EachRayReadsOnlyItsOwnHits) {
    AI& ai = Rival(Difficulty::Hard);
    // ApplySensor is called without Update here, so the frame time that it adds to a counter has
    // to be set by hand.
    ai.deltaTime = FrameTime();
    // Both objects are there only to be named in the buffer; no ray is cast, so where they stand
    // doesn't matter.
    engine::SceneObject& barrier = Obstacle({50, 0, 50}, Module::Core::Layers::Barrier(), "Untagged");
    engine::SceneObject& otherCar = Obstacle({60, 0, 60}, Module::Core::Layers::AI(), Module::Core::Tags::AI);
    // An earlier ray left two car hits in the buffer; this front-left ray found one barrier 0.5 m away.
    ai.results[0] = Hit(barrier, 0.5f);
    for (int i = 1; i < AI::HitCapacity; ++i) {
        ai.results[i] = Hit(otherCar, 0.5f);
    }
    // A known start value: had one of the leftover car hits been read, the target speed would have
    // changed.
    rivalCar->assists->AIDesiredSpeedPercent = 1.0f;

    // The first argument is the ray's index and the second the number of hits that are valid at
    // the start of the buffer.
    ai.ApplySensor(2, 1);

    EXPECT_FLOAT_EQ(ai.avoidSol[0], FrameTime());
    EXPECT_FLOAT_EQ(rivalCar->assists->AIDesiredSpeedPercent, 1.0f);
    // A ray without hits clears its counter.
    ai.ApplySensor(2, 0);
    EXPECT_FLOAT_EQ(ai.avoidSol[0], 0.0f);
}

TEST_F(AITest, TheRearRayCountsOnTheLeftAndClearsItsRightCounter) {
    AI& ai = Rival(Difficulty::Hard);
    ai.deltaTime = FrameTime();
    engine::SceneObject& otherCar = Obstacle({60, 0, 60}, Module::Core::Layers::AI(), Module::Core::Tags::AI);
    // Preset so that the check below shows the rear ray clearing it, although the hit is counted
    // on the left.
    ai.avoidSag[4] = 0.5f;
    ai.results[0] = Hit(otherCar, 2.0f);
    ai.ApplySensor(1, 1);
    EXPECT_FLOAT_EQ(ai.avoidSol[4], FrameTime());
    EXPECT_FLOAT_EQ(ai.avoidSag[4], 0.0f);
    // A car behind raises the target a little above full speed, where one in front lowers it.
    EXPECT_FLOAT_EQ(rivalCar->assists->AIDesiredSpeedPercent, 1.05f);
    // The front-left angled ray reacts to the player's car only.
    rivalCar->assists->AIDesiredSpeedPercent = 1.0f;
    ai.ApplySensor(3, 1);
    EXPECT_FLOAT_EQ(ai.avoidSol[1], 0.0f);
    EXPECT_FLOAT_EQ(rivalCar->assists->AIDesiredSpeedPercent, 1.0f);
}

TEST_F(AITest, EnablingSubscribesToTheTurboOnceHoweverOftenItIsCalled) {
    // The mode's turbo switch and an upgraded car are set before SetRivalForGame, which is
    // expected to give the rival its turbo module.
    gameMode.turboModule = true;
    rival.carUpgradeLevel = 2;
    rivalCar->SetRivalForGame(rival, Module::Core::SpawnPlace{}, Difficulty::Hard);
    ASSERT_TRUE(rivalCar->TurboModuleExists());
    // Others may already listen to the event, so the test checks the increase and not an absolute
    // count.
    const int before = rivalCar->turbo->OnStateChanged.Count();

    for (int i = 0; i < 3; ++i) {
        rivalCar->ai->SetEnabled(true);
    }
    // Disabling doesn't unsubscribe: the count below still includes the AI, and the event still
    // reaches it.
    rivalCar->ai->SetEnabled(false);

    EXPECT_EQ(rivalCar->turbo->OnStateChanged.Count(), before + 1);
    rivalCar->turbo->OnStateChanged.Invoke(true);
    EXPECT_TRUE(rivalCar->ai->turboRunning);
}

TEST_F(AITest, TheTurboStateFollowsTheModuleAndReachesTheRivalsEvent) {
    AI& ai = Rival(Difficulty::Hard);
    ASSERT_EQ(ai.rival, &rival);
    std::vector<bool> raised;
    rival.TurboStateChangedEvent.Add(this, [&raised](bool state) { raised.push_back(state); });
    ai.OnTurboStateChanged(true);
    EXPECT_TRUE(ai.turboRunning);
    ai.OnTurboStateChanged(false);
    EXPECT_FALSE(ai.turboRunning);
    // Only the end of the turbo is passed on from here. Its start is reported by CheckTurbo, so a
    // report here as well would reach the racer twice.
    EXPECT_EQ(raised, std::vector<bool>{false});
}

TEST_F(AITest, TheSensorsStartAfterOnePointTwoSecondsOfRealTime) {
    AI& ai = Rival(Difficulty::Hard);
    ai.SetEnabled(true);
    // The two runs put the checks at 1.1 and 1.3 seconds, on either side of the 1.2 second delay.
    RunSeconds(1.1f);
    EXPECT_FALSE(ai.sensorsActive);
    RunSeconds(0.2f);
    EXPECT_TRUE(ai.sensorsActive);
}

// The rival's turbo is fired only when every gate is open; each row closes one.
TEST_F(AITest, TheRivalFiresItsTurboOnlyWhenChargedClearOfHitsAndCalm) {
    // The defaults describe a rival with every gate open that doesn't fire, so a row names the
    // gate it closes, and the rows that should fire say so.
    struct Case {
        const char* gate;
        bool charged = true;
        float sinceLastHit = 5.0f;
        bool collision = false;
        bool recovering = false;
        // The limit lies between this value, which lets the turbo fire, and the 0.46 of the
        // cautious row.
        float cautious = 0.45f;
        RaceState state = RaceState::Started;
        bool fires = false;
    };
    const Case cases[] = {
        {.gate = "every gate open", .fires = true},
        {.gate = "not charged", .charged = false},
        {.gate = "a hit a second ago", .sinceLastHit = 0.99f},
        {.gate = "just over a second", .sinceLastHit = 1.05f, .fires = true},
        {.gate = "in a collision", .collision = true},
        {.gate = "recovering", .recovering = true},
        {.gate = "cautious", .cautious = 0.46f},
        {.gate = "not started", .state = RaceState::None},
    };
    gameMode.turboModule = true;
    rival.carUpgradeLevel = 2;
    rival.controller = rivalCar;
    // The last hit is dated up to five seconds back, so enough game time has to have passed first.
    RunFrames(300); // game time for the hit spacing
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gate);
        rivalCar->SetRivalForGame(rival, Module::Core::SpawnPlace{}, Difficulty::Hard);
        ASSERT_TRUE(rivalCar->TurboModuleExists());
        TurboModule& turbo = *rivalCar->turbo;
        turbo.Fill = 1.0f;
        // Fill is full in every row, so the state alone decides whether the turbo counts as
        // charged.
        turbo.state = c.charged ? TurboModule::TurboState::Charged : TurboModule::TurboState::Charging;
        rivalCar->SetState(c.state);
        rivalCar->lastCollision = engine::Time::GameTimeFloat() - c.sinceLastHit;
        rivalCar->SetHasCollision(c.collision);
        rivalCar->SetIsRecovering(c.recovering);
        rivalCar->assists->cautious = c.cautious;
        std::vector<bool> raised;
        rival.TurboStateChangedEvent.Add(this, [&raised](bool state) { raised.push_back(state); });
        // Clears what the previous row may have left, so the flag checked below was set by this
        // call.
        rivalCar->ai->turboRunning = false;

        rivalCar->ai->CheckTurbo();

        EXPECT_EQ(turbo.IsPerforming(), c.fires);
        EXPECT_EQ(rivalCar->ai->turboRunning, c.fires);
        EXPECT_EQ(raised, c.fires ? std::vector<bool>{true} : std::vector<bool>{});
        // The listener refers to this row's vector, which ends with the row; the next row adds its
        // own under the same key.
        rival.TurboStateChangedEvent.Remove(this);
        // The recovery and collision flags belong to the car, which all rows share, so they are
        // lowered before the next set-up.
        rivalCar->SetIsRecovering(false);
        rivalCar->SetHasCollision(false);
    }
}

// Every 0.2 s the squared distance to the camera picks how much of the rival is shown.
TEST_F(AITest, TheCameraDistanceBandsPickTheRivalsVisuals) {
    using Shown = SpyVisuals::Shown;
    struct Case {
        float squaredDistance;
        bool rendered;
        bool optimizationAllowed;
        Shown shown;
        std::vector<bool> optimized;
    };
    // The rows sit just on either side of each limit. With the body rendered, 1000 and 800
    // separate the three ways of showing the car, and below 300 optimisation is switched off.
    // Without it, the limit is 180. As the distances are squared, 1000 means about 31.6 and 180
    // about 13.4. In the 801 row the racer forbids optimisation, so no such call is expected.
    const Case cases[] = {
        {1200.0f, true, true, {false, true, -1.0f}, {true}}, {1001.0f, true, true, {false, true, -1.0f}, {true}},
        {999.0f, true, true, {false, false, 0.15f}, {true}}, {801.0f, true, false, {false, false, 0.15f}, {}},
        {799.0f, true, true, {true, false, -1.0f}, {true}},  {301.0f, true, true, {true, false, -1.0f}, {true}},
        {299.0f, true, true, {true, false, -1.0f}, {false}}, {179.0f, false, true, {true, true, -1.0f}, {}},
        {181.0f, false, true, {false, true, -1.0f}, {}},
    };
    AI& ai = Rival(Difficulty::Hard);
    engine::SceneObject& camera = engine::SceneObject::Create("camera");
    ai.gameCamera = &camera.GetTransform();
    ASSERT_TRUE(rivalCar->BodyMesh);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.squaredDistance);
        auto spy = std::make_unique<SpyVisuals>();
        // The reference is taken before ownership moves to the car, so it is valid only until the
        // next row replaces the visuals.
        SpyVisuals& visuals = *spy;
        rivalCar->visuals = std::move(spy);
        rivalCar->BodyMesh->SetEnabled(c.rendered);
        rival.OptimizationEnabled = c.optimizationAllowed;
        // The camera is moved along one axis by the square root, so the squared distance comes out
        // as the row's value.
        camera.GetTransform().SetPosition(rivalCar->GetTransform().Position() +
                                          engine::Vector3(0, 0, std::sqrt(c.squaredDistance)));
        ai.optimizationCounter = 0.0f;

        // Just short of the interval, so nothing may happen yet; the next frame's time carries the
        // counter past 0.2 s.
        ai.CheckOptimization(0.19f);
        EXPECT_TRUE(visuals.shown.empty()) << "before 0.2 s";
        ai.CheckOptimization(FrameTime());

        // The root is rounded and squared again, so a small tolerance is needed; it is far smaller
        // than the rows' distance from the limits.
        EXPECT_NEAR(ai.optimizationDiff, c.squaredDistance, 0.05f);
        // A list with one entry, so a second call in the same interval would fail as well.
        EXPECT_EQ(visuals.shown, std::vector<Shown>{c.shown});
        EXPECT_EQ(visuals.optimized, c.optimized);
        // The counter restarts from zero and doesn't keep the time beyond 0.2 s.
        EXPECT_FLOAT_EQ(ai.optimizationCounter, 0.0f);
    }
}

TEST_F(AITest, AtTheFinishEveryRivalIsShownInFullWithoutOptimisation) {
    AI& ai = Rival(Difficulty::Hard);
    engine::SceneObject& camera = engine::SceneObject::Create("camera");
    // A squared distance of 250000 would fall in the farthest band, where the car isn't shown in
    // full, so the result must come from the phase.
    camera.GetTransform().SetPosition({0, 0, 500});
    ai.gameCamera = &camera.GetTransform();
    auto spy = std::make_unique<SpyVisuals>();
    SpyVisuals& visuals = *spy;
    rivalCar->visuals = std::move(spy);
    gameManager.SetPhase(Phase::FINISH);

    // A single frame is enough: at the finish the call doesn't wait for the 0.2 s interval.
    ai.CheckOptimization(FrameTime());

    const std::vector<SpyVisuals::Shown> inFull{{true, true, -1.0f}};
    EXPECT_EQ(visuals.shown, inFull);
    EXPECT_EQ(visuals.optimized, std::vector<bool>{false});
}

} // namespace
