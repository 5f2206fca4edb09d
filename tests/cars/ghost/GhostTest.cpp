/*
 * Checks the ghost car one step at a time: how its index picks a speed profile, how the gap to the
 * player scales its speed, how its turbo charges, how a wall bends its steering and how its intro
 * ends. A test spawns a ghost from the template, writes the fields a step reads and calls that
 * step directly. The slots slowInd and mediumInd are static, so they outlive a ghost; a test that
 * depends on them sets them itself. The last test lets a ghost drive a loaded circuit for a
 * minute.
 */
#include "cars/ghost/Ghost.h"

#include "cars/controller/CarTest.h"
#include "cars/race/CarRacer.h"
#include "cars/routes/WaypointRoute.h"
#include "cars/tracker/WaypointTracker.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "foundation/constants/Layers.h"
#include "foundation/events/Callbacks.h"

#include <algorithm>
#include <set>
#include <utility>

using Module::Cars::Ghost;
using Module::Core::Difficulty;

namespace {

class GhostTest : public cars_test::CarTest {
protected:
    static constexpr const char* GhostTemplate = "prefab_Ghost_Template";

    static Ghost& SpawnGhost(const engine::Vector3& position = {0, 0.5f, 0}) {
        const engine::Prefab* prefab = engine::Prefab::Load(GhostTemplate);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a reference.
        EXPECT_NE(prefab, nullptr);
        engine::SceneObject& ghost = engine::Instantiate(*prefab, position, engine::Quaternion::Identity());
        return *ghost.GetComponent<Ghost>();
    }

    // A ghost set up for a race as the rival's index-th ghost.
    Ghost& Racing(Difficulty difficulty, int index = 0) {
        Ghost& ghost = SpawnGhost();
        ghost.SetForGame(rival, difficulty, index);
        return ghost;
    }

    // A box 0.2 m thick in x, centred on the position, so its side faces lie 0.1 m from the given
    // x.
    static engine::SceneObject& Wall(const engine::Vector3& position) {
        engine::SceneObject& wall = engine::SceneObject::Create("wall");
        wall.SetLayer(Module::Core::Layers::Barrier());
        wall.GetTransform().SetPosition(position);
        wall.AddComponent<engine::BoxCollider>().SetSize({0.2f, 3.0f, 4.0f});
        // Hands the new position to the physics world at once, so a ray cast in the same frame,
        // before a physics step, meets the wall where it was put.
        engine::Physics::SyncTransforms();
        return wall;
    }

    // A fixture member rather than a local of Racing, so the racer still exists after Racing
    // returns.
    Module::Core::CarRacer rival;
};

TEST_F(GhostTest, TheFirstGhostDrawsTheSlowAndMediumSlotsForTheRace) {
    std::set<std::pair<int, int>> seen;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        engine::Random::SeedSimulation(seed);
        Ghost::DrawSlots();
        ASSERT_GE(Ghost::slowInd, 0);
        ASSERT_LE(Ghost::slowInd, 2);
        ASSERT_GE(Ghost::mediumInd, 0);
        ASSERT_LE(Ghost::mediumInd, 2);
        ASSERT_NE(Ghost::slowInd, Ghost::mediumInd);
        seen.insert({Ghost::slowInd, Ghost::mediumInd});
    }
    // Two different slots out of three indices give 3 x 2 = 6 ordered pairs, and sixty seeds must
    // produce all of them.
    EXPECT_EQ(seen.size(), 6u);

    // The value -1 lies outside 0 to 2, so it shows whether a draw took place: setting up index 1
    // must leave it alone, index 0 must replace it.
    Ghost::slowInd = Ghost::mediumInd = -1;
    Racing(Difficulty::Easy, 1);
    EXPECT_EQ(Ghost::slowInd, -1);
    Racing(Difficulty::Easy, 0);
    EXPECT_NE(Ghost::slowInd, -1);
}

TEST_F(GhostTest, EachSlotGetsItsProfileAndAFourthGhostTheFastOne) {
    Ghost& ghost = SpawnGhost();
    // With slow on index 2 and medium on 0, index 1 is left for the fast profile. Index 3 matches
    // neither slot and gets the fast one too.
    Ghost::slowInd = 2;
    Ghost::mediumInd = 0;
    struct Case {
        Difficulty difficulty;
        int index;
        const Ghost::AISpeedProfile* expected;
    };
    for (const Case& c : {Case{Difficulty::Easy, 2, &ghost.easySlow}, Case{Difficulty::Easy, 0, &ghost.easyMed},
                          Case{Difficulty::Easy, 1, &ghost.easyHigh}, Case{Difficulty::Easy, 3, &ghost.easyHigh},
                          Case{Difficulty::Medium, 3, &ghost.mediumHigh}, Case{Difficulty::Hard, 2, &ghost.highSlow},
                          Case{Difficulty::Hard, 3, &ghost.highHigh}}) {
        const Ghost::AISpeedProfile profile = ghost.SelectProfile(c.difficulty, c.index);
        EXPECT_FLOAT_EQ(profile.topSpeedRate, c.expected->topSpeedRate) << c.index;
        EXPECT_FLOAT_EQ(profile.minCompetitivity, c.expected->minCompetitivity) << c.index;
    }
    // The nine template profiles differ, so the comparison above tells them apart.
    EXPECT_NE(ghost.easyHigh.topSpeedRate, ghost.easySlow.topSpeedRate);
    EXPECT_NE(ghost.highHigh.minCompetitivity, ghost.highSlow.minCompetitivity);
}

TEST_F(GhostTest, TheCatchUpIntensityFollowsTheGapToThePlayer) {
    Ghost& ghost = Racing(Difficulty::Hard);
    // Pins the random factor, so the expected intensity is an exact number: 1.1 x 1.05 = 1.155
    // with no gap.
    ghost.randomSpeed = 1.05f;
    ghost.signedDistanceToPlayer = ghost.distanceToPlayer = 0.0f;
    ghost.CheckChallenge();
    EXPECT_FLOAT_EQ(ghost.speedIntensity, 1.1f * 1.05f);

    // Far ahead the intensity is the long-distance one, never below the profile's floor.
    ghost.signedDistanceToPlayer = ghost.distanceToPlayer = 2.0f * ghost.maxDistance;
    // The long-distance intensity is 0.4 x 1.05 = 0.42. It stands above the floor of 0.3, but the
    // floor of 0.6 replaces it.
    for (float floor : {0.3f, 0.6f}) {
        ghost.minCompetitivity = floor;
        ghost.CheckChallenge();
        EXPECT_FLOAT_EQ(ghost.speedIntensity, std::max(0.4f * 1.05f, floor));
    }
}

TEST_F(GhostTest, AMediumGhostChargesItsTurboTwiceAsFastEarlyInTheRace) {
    Ghost& ghost = Racing(Difficulty::Medium);
    ghost.SetActive(true, Module::Cars::Driver::AutoPilot);
    ghost.turboModuleActive = true;
    // Long enough that one frame cannot fill the turbo, so the timer can be read after the call.
    ghost.turboChargeInterval = 100.0f;
    // CheckChallenge is called by hand here, so the frame length it charges by is set by hand as
    // well.
    ghost.deltaTime = FrameTime();
    ghost.caution = 0.0f;
    ghost.pathLength = 100.0f;

    // Half of the 100 m path gives the double rate, and 98 m gives the single one below. The
    // switch lies somewhere between the two and is not pinned here.
    ghost.WP_Tracker->baseProgressDistance = 50.0f;
    ghost.CheckChallenge();
    EXPECT_FLOAT_EQ(ghost.turboChargeTimer, 2.0f * FrameTime());

    // Starts from zero again, or the second charge would add to the first.
    ghost.turboChargeTimer = 0.0f;
    ghost.WP_Tracker->baseProgressDistance = 98.0f;
    ghost.CheckChallenge();
    EXPECT_FLOAT_EQ(ghost.turboChargeTimer, FrameTime());
}

TEST_F(GhostTest, AWallBesideTheGhostPushesItsSteeringAway) {
    struct Case {
        float x;
        float steer;
    };
    // The push is not symmetric: a wall on the negative side gives 0.35, one on the positive side
    // -0.15. The box centre is at 0.6 m, so its near face is at 0.6 - 0.1 = 0.5 m.
    for (const Case& c : {Case{-0.6f, 0.35f}, Case{0.6f, -0.15f}}) {
        Ghost& ghost = Racing(Difficulty::Easy);
        // The ray starts 1 m behind the pivot; the wall's near face stands 0.5 m to the side.
        engine::SceneObject& wall = Wall(ghost.GetTransform().Position() + engine::Vector3(c.x, 0, -1));
        ghost.randomSteeringSide = 1.5f;
        // One whole detection interval in a single call, so the wall check is due at once.
        ghost.deltaTime = Ghost::collisionDetectionInterval;

        ghost.CheckWalls();

        EXPECT_NEAR(ghost.wallSteer, c.steer, 1e-5f) << c.x;
        // The wall on the negative side also clears the random steering side; the other wall
        // leaves it at 1.5.
        EXPECT_FLOAT_EQ(ghost.randomSteeringSide, c.x < 0 ? 0.0f : 1.5f) << c.x;
        // Ghost and wall go before the next case, which spawns at the same spot, and the frame
        // lets their removal take effect. A wall left over would disturb the next reading.
        ghost.DestroyCar();
        engine::Destroy(&wall);
        RunFrames(1);
    }
}

TEST_F(GhostTest, ThreeDegreesOfSteeringTurnOnANineAndAHalfMetreRadius) {
    Ghost& ghost = Racing(Difficulty::Easy);
    ghost.currentSteeringAngle = 3.0f;
    // The call also writes innerRadius, which carries the exact figure; the returned radius is
    // just held above 9.
    const float radius = ghost.CalculateSteeringRadius();
    EXPECT_NEAR(ghost.innerRadius, 9.554f, 1e-3f);
    EXPECT_GT(radius, 9.0f);
}

TEST_F(GhostTest, ThePositionIsTheFrontOfTheBodyAtHeightOne) {
    Ghost& ghost = Racing(Difficulty::Easy);
    // The ghost is unrotated, so its front lies along +z: z becomes 4 plus the body's half-length
    // field ExtendSizeZ, while the height of 7 is replaced by 1.
    ghost.GetTransform().SetPosition({3, 7, 4});
    const engine::Vector3 position = ghost.GetPosition();
    EXPECT_FLOAT_EQ(position.y, 1.0f);
    EXPECT_FLOAT_EQ(position.x, 3.0f);
    EXPECT_NEAR(position.z, 4.0f + ghost.ExtendSizeZ, 1e-5f);
    // With a zero extent the z check above would pass without showing the front at all.
    EXPECT_GT(ghost.ExtendSizeZ, 0.0f);
}

TEST_F(GhostTest, TheTemplateFindsItsPivotsAndPlacesItsWheelsUnderTheBody) {
    Ghost& ghost = Racing(Difficulty::Easy);
    ASSERT_TRUE(ghost.ready);
    ASSERT_TRUE(ghost.BODY_PIVOT);
    ASSERT_TRUE(ghost.BADGE_PIVOT);
    // Stops at a missing wheel, since the checks below dereference the array entries.
    for (const auto& wheel : ghost.wheels) {
        ASSERT_TRUE(wheel);
    }
    EXPECT_LT(ghost.wheels[0]->LocalPosition().x, 0.0f);
    EXPECT_GT(ghost.wheels[1]->LocalPosition().z, 0.0f);
    EXPECT_LT(ghost.wheels[3]->LocalPosition().z, 0.0f);
    EXPECT_LT(ghost.wheels[2]->LocalPosition().y, 0.0f);
}

TEST_F(GhostTest, TheIntroEndsWithTheGameIntroAndLeavesNoSubscriptionBehind) {
    Ghost& ghost = Racing(Difficulty::Easy);
    // Taken as a starting count, so subscribers from elsewhere do not matter.
    const int before = Module::Core::Callbacks::onGameIntroComplete.Count();
    ghost.PlayIntro(0, 0);
    // The second call must not subscribe again: the count may rise by one, not two.
    ghost.PlayIntro(0, 0);
    EXPECT_TRUE(ghost.Active());
    EXPECT_EQ(Module::Core::Callbacks::onGameIntroComplete.Count(), before + 1);
    Module::Core::Callbacks::OnGameIntroComplete();
    EXPECT_FALSE(ghost.Active());
    EXPECT_FALSE(ghost.introPlaying);
    EXPECT_EQ(Module::Core::Callbacks::onGameIntroComplete.Count(), before);
}

} // namespace

namespace {

class GhostRaceTest : public cars_test::CarTest {};

TEST_F(GhostRaceTest, AGhostDrivesTheTestCircuitOnItsOwn) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("TestCircuit"));
    // A fixed seed makes the ghost's random draws, and with them the drive, repeatable.
    engine::Random::SeedSimulation(5);
    auto& route = *engine::SceneObject::FindWithTag("WaypointRoute")->GetComponent<Module::Cars::WaypointRoute>();
    // The route is initialised before its length and points are read.
    route.Initialize();
    // The start lies 8 m before the end of the path, so the ghost crosses the line soon after
    // setting off.
    const Module::Cars::RoutePoint start = route.GetRoutePoint(route.PathLength() - 8.0f, false);
    const engine::Prefab* prefab = engine::Prefab::Load("prefab_Ghost_Template");
    ASSERT_NE(prefab, nullptr);
    Ghost& ghost = *engine::Instantiate(*prefab, start.position + engine::Vector3(0, 0.5f, 0),
                                        engine::Quaternion::LookRotation(start.direction))
                        .GetComponent<Ghost>();
    Module::Core::CarRacer rival;
    rival.targetLaps = 2;
    ghost.SetRacerData(&rival);
    ghost.SetForGame(rival, Difficulty::Medium, 0);
    ghost.PlayIntro(0, 0);
    Module::Core::Callbacks::OnGameIntroComplete();
    // The end of the intro deactivates the ghost, so it is activated after that callback; the
    // other way round it would stand still.
    ghost.SetActive(true, Module::Cars::Driver::AutoPilot);

    // A minute on the road: off it there is no ground under the wheels.
    // Its ground rays first look on the first physics step.
    RunSteps(1);
    int airborneFrames = 0;
    for (int frame = 0; frame < engine::GameFrame::In(60.0f); ++frame) {
        RunFrames(1);
        airborneFrames += ghost.grounded ? 0 : 1;
    }
    // Even if progress is counted from the start 8 m before the line, this takes more than 200 m
    // of driving, so a ghost stuck at the line fails.
    EXPECT_GT(ghost.GetProgressDistance(), ghost.LapLength() + 200.0f);
    EXPECT_EQ(airborneFrames, 0);
    // The ground rays hold it at its hover height over the flat road.
    EXPECT_NEAR(ghost.GetTransform().Position().y, 0.46f, 0.1f);
}

} // namespace
