/*
 * Drives a WaypointTracker over the circuit scene with a fake car that the tests place by hand,
 * and checks the progress, look-ahead target, joker switch and respawn pose that come out. The
 * fixture loads the scene, finds both routes by tag and links the car to its racer data; a test
 * then moves the car, calls Update with a time step and reads the tracker's members. Expected
 * points come from the same route objects, so the checks speak in distances along the line.
 */
#include "cars/tracker/WaypointTracker.h"

#include "cars/CarsComponents.h"
#include "cars/controller/ICar.h"
#include "cars/race/CarRacer.h"
#include "cars/race/TrackView.h"
#include "cars/routes/WaypointJokerRoute.h"
#include "cars/routes/WaypointRoute.h"
#include "engine/core/Json.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/utils/SearchUtil.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using engine::Quaternion;
using engine::Vector3;
using Module::Cars::RoutePoint;
using Module::Cars::WaypointJokerRoute;
using Module::Cars::WaypointRoute;
using Module::Cars::WaypointTracker;
using Module::Core::CarRacer;

namespace {

// A car reduced to what the tracker asks of it: a transform that tests put where they like, and its flags.
class FakeCar : public Module::Cars::ICar {
public:
    // Has to run before anything reads the transform, as object is null until then. Just the
    // address is kept; this class does not delete the scene object.
    void Create() { object = &engine::SceneObject::Create("Car"); }

    engine::Vector3 GetPosition() const override { return object->GetTransform().Position(); }
    void SetAssistPaused(bool paused) override { assistPaused = paused; }
    bool HasJokerPath() const override { return jokerPath; }
    bool HasCollision() const override { return collision; }
    bool IsCrashing() const override { return crashing; }
    bool IsRecovering() const override { return recovering; }
    engine::Transform* Self() const override { return &object->GetTransform(); }
    void SetManualRevStatus(Module::Core::ManualRevStatus) override {}
    CarRacer* RacerData() const override { return racer; }
    float GetProgressDistance() const override { return 0.0f; }
    float GetRealProgressDistance() const override { return 0.0f; }
    float GetJokerProgressDistance() const override { return 0.0f; }
    float LapLength() const override { return 0.0f; }
    Module::Cars::RaceState State() const override { return Module::Cars::RaceState::None; }
    void SetState(Module::Cars::RaceState) override {}
    void PlayIntro(int, int) override {}
    engine::Transform* GetUsernamePivot() const override { return nullptr; }
    void SetActive(bool, Module::Cars::Driver) override {}
    void DestroyCar() override {}

    void MoveTo(const Vector3& position) { object->GetTransform().SetPosition(position); }

    engine::SceneObject* object = nullptr;
    bool jokerPath = false;
    bool collision = false;
    bool crashing = false;
    bool recovering = false;
    // Starts true so that the switch back from the joker line, which sets it to false, can be told
    // from no call at all.
    bool assistPaused = true;
    CarRacer* racer = nullptr;
};

// The test circuit loaded as for a race, with one car on it. Its first straight runs from waypoint 0 at the origin
// along +z for about 93 m.
class WaypointTrackerTest : public testing_support::EngineTest {
protected:
    // A failed ASSERT in here makes GoogleTest skip the test body, so the tests can use route and
    // joker without checking them again.
    void SetUp() override {
        EngineTest::SetUp();
        Module::Cars::RegisterCarsComponents();
        ASSERT_TRUE(engine::SceneManager::LoadScene("TestCircuit"));
        route = OstrelLib::Utils::SearchUtil::FindWithTag<WaypointRoute>(WaypointRoute::Tag);
        joker = OstrelLib::Utils::SearchUtil::FindWithTag<WaypointJokerRoute>(WaypointJokerRoute::Tag);
        ASSERT_TRUE(route && joker);
        car.Create();
        car.racer = &racer;
    }

    // Set up with the car at a point of the main line; the progress distance put there too.
    void StartAt(float distance) {
        car.MoveTo(route->GetRoutePoint(distance, false).position);
        // Initialize puts the progress at the spawn waypoint, so the wanted distance has to be set
        // after it. The car is moved first so that the jump does not count as speed.
        tracker.Initialize(&car);
        tracker.SetProgressDistance(distance);
        // The car was moved by hand: the progress query searches the nearest waypoint.
        tracker.currentWpInd = -1;
    }

    Vector3 MainPoint(float distance) const { return route->GetRoutePoint(distance, false).position; }

    FakeCar car;
    CarRacer racer;
    WaypointTracker tracker;
    WaypointRoute* route = nullptr;
    WaypointJokerRoute* joker = nullptr;
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// With no spawn waypoint chosen, the start is waypoint 1 and the progress is that waypoint's
// distance. The joker line is found here too, but the main route stays in use until ToJokerPath is
// called.
TEST_F(WaypointTrackerTest, SetUpFindsTheTaggedLinesAndStartsAtTheSpawnWaypoint) {
    car.jokerPath = true;
    tracker.Initialize(&car);
    EXPECT_TRUE(tracker.inited);
    EXPECT_EQ(tracker.baseRoute.Get(), route);
    EXPECT_EQ(tracker.jokerRoute.Get(), joker);
    EXPECT_EQ(tracker.Route(), route);
    EXPECT_FLOAT_EQ(tracker.PathLength, route->PathLength());
    EXPECT_EQ(tracker.currentWpInd, 1);
    EXPECT_FLOAT_EQ(tracker.Progress(), route->GetProgressDistanceOnNode(1));
    ASSERT_TRUE(tracker.Target);
    EXPECT_EQ(tracker.Target->GetSceneObject().Name(), WaypointTracker::TARGET_NAME);
    EXPECT_EQ(tracker.Target->Parent(), car.Self());

    // A second set-up keeps the one target.
    engine::Transform* target = tracker.Target.Get();
    // Reset clears the inited flag and the progress but leaves Target in place, so the next
    // Initialize can take it up again.
    tracker.Reset();
    EXPECT_FALSE(tracker.inited);
    EXPECT_FLOAT_EQ(tracker.Progress(), 0.0f);
    tracker.Initialize(&car);
    EXPECT_EQ(tracker.Target.Get(), target);
}

TEST_F(WaypointTrackerTest, WithoutARouteInTheSceneItStaysIdle) {
    // A frame passes for the destroyed route to leave the scene before a new tracker looks for
    // one. Without a route, Update makes no progress and no target, and the pose query falls back
    // to the car's own position.
    engine::Destroy(&route->GetSceneObject());
    RunFrames(1);
    WaypointTracker idle;
    idle.Initialize(&car);
    EXPECT_FALSE(idle.inited);
    idle.Update(FrameTime());
    EXPECT_FLOAT_EQ(idle.baseProgressDistance, 0.0f);
    EXPECT_FALSE(idle.Target);
    Vector3 position;
    Quaternion rotation;
    idle.GetCurrentWaypoint(position, rotation);
    ExpectNear(position, car.GetPosition());
}

// The gap starts at 30 - 20 = 10 m. The updates bring the progress to 25, 27.5 and 28.75 m, so it
// nears the car without jumping to it.
TEST_F(WaypointTrackerTest, APassedProgressPointClosesHalfTheGapEachUpdate) {
    StartAt(20.0f);
    car.MoveTo(MainPoint(30.0f));
    for (const float gap : {5.0f, 2.5f, 1.25f}) {
        tracker.Update(FrameTime());
        EXPECT_NEAR(30.0f - tracker.Progress(), gap, 0.01f);
    }
}

// The car is put 5, 10 and 20 m behind the progress point. The progress is compared with its
// starting value after each update because it must not follow the car back.
TEST_F(WaypointTrackerTest, StandingBehindOrDrivingBackwardsLeavesTheProgressAlone) {
    StartAt(40.0f);
    for (const float distance : {35.0f, 30.0f, 20.0f}) {
        car.MoveTo(MainPoint(distance));
        tracker.Update(FrameTime());
        EXPECT_FLOAT_EQ(tracker.Progress(), 40.0f);
    }
}

TEST_F(WaypointTrackerTest, TheTargetStandsAheadByTheLookAheadOfTheCarsState) {
    struct Case {
        bool recovering, crashing, collision;
        float factor;
    };
    // The flags have an order: recovering outweighs crashing, which outweighs a collision, so
    // later rows leave the weaker flags set. With the speed term of 4 m the target stands at 64,
    // 57.2, 55.2 and 54.5 m.
    const Case cases[] = {
        {false, false, false, 1.0f},
        {false, false, true, 0.32f},
        {false, true, true, 0.12f},
        {true, true, true, 0.05f},
    };
    tracker.positionOffset = 10.0f;
    tracker.positionSpeedFactor = 0.5f;
    tracker.rotationOffset = 30.0f;
    for (const Case& c : cases) {
        StartAt(50.0f);
        // The car stays 5 m behind the progress point, so Update leaves the progress at 50 m and
        // the look-ahead can be counted from there.
        car.MoveTo(MainPoint(45.0f));
        car.recovering = c.recovering;
        car.crashing = c.crashing;
        car.collision = c.collision;
        // No time passes, so the smoothed speed stays as set.
        tracker.speed = 8.0f;
        tracker.Update(0.0f);
        const float ahead = 50.0f + c.factor * 10.0f + 0.5f * 8.0f;
        ExpectNear(tracker.Target->Position(), MainPoint(ahead));
        const Vector3 along = route->GetRoutePoint(50.0f + c.factor * 30.0f, false).direction;
        ExpectNear(tracker.Target->Forward(), along);
    }
}

TEST_F(WaypointTrackerTest, TheTargetTurnsAlongTheLineIntoTheFirstBend) {
    // The first bend starts about 95 m in and turns toward +x.
    StartAt(85.0f);
    // Position and heading look ahead by different amounts. The position is taken at 85 + 10 = 95
    // m with the default offset, the heading at 85 + 30 = 115 m, already inside the bend. The
    // speed is zero and adds nothing.
    tracker.rotationOffset = 30.0f;
    tracker.Update(0.0f);
    EXPECT_GT(tracker.Target->Forward().x, 0.3f);
    ExpectNear(tracker.Target->Position(), MainPoint(95.0f));
}

// The real progress is the distance within the lap plus the completed laps times the lap length.
// Close to the line the lap count can be ahead of the projection: adding the lap in the last row
// would give 2 * lap - 4 instead of lap - 4, a whole lap too far.
TEST_F(WaypointTrackerTest, RealProgressAddsCompletedLapsExceptJustBeforeTheLine) {
    const float lap = route->PathLength();
    struct Case {
        int laps;
        float progress;
        float inLap;
        float expected;
    };
    const Case cases[] = {
        {0, 60.0f, 60.0f, 60.0f},
        {1, lap + 80.0f, 80.0f, lap + 80.0f},
        {2, 2 * lap + 60.0f, 60.0f, 2 * lap + 60.0f},
        // The lap was counted at the line, but the projection still reads almost a full lap: not added.
        {1, lap + 2.0f, lap - 4.0f, lap - 4.0f},
    };
    for (const Case& c : cases) {
        racer.laps = c.laps;
        StartAt(c.progress);
        car.MoveTo(MainPoint(c.inLap));
        tracker.Update(FrameTime());
        EXPECT_NEAR(tracker.realProgress, c.expected, 0.2f) << c.laps << " laps at " << c.inLap;
    }
}

TEST_F(WaypointTrackerTest, ACarFarFromEveryWaypointKeepsItsLastProgress) {
    StartAt(60.0f);
    car.MoveTo(MainPoint(62.0f));
    tracker.Update(FrameTime());
    // This is the car's projection on the line, 62 m, without the halving that brings Progress to
    // just 61 m in the same update.
    const float known = tracker.realProgress;
    EXPECT_NEAR(known, 62.0f, 0.05f);

    // The known waypoint was lost (a failed query) and none is near now.
    tracker.currentWpInd = -1;
    car.MoveTo({5000.0f, 0.0f, 5000.0f});
    tracker.Update(FrameTime());
    EXPECT_FLOAT_EQ(tracker.realProgress, known);
    EXPECT_EQ(tracker.currentWpInd, -1);

    // Back on the line the nearest waypoint is found again.
    car.MoveTo(MainPoint(70.0f));
    tracker.Update(FrameTime());
    EXPECT_NEAR(tracker.realProgress, 70.0f, 0.05f);
    EXPECT_GE(tracker.currentWpInd, 0);
}

// The speed is worked out from how far the car moved since StartAt. It starts at 0, and 2 % of the
// way to 10 m/s is 0.2.
TEST_F(WaypointTrackerTest, SpeedIsSmoothedOverTheFrames) {
    StartAt(20.0f);
    // 0.2 m in 0.02 s is 10 m/s; the smoothing takes 2 % of the difference per 0.02 s frame.
    car.MoveTo(MainPoint(20.2f));
    tracker.Update(FrameTime());
    EXPECT_NEAR(tracker.speed, 0.2f, 1e-3f);
}

// The joker branch leaves the circuit and comes back to it: the tracker follows it between the two switches.
TEST_F(WaypointTrackerTest, TheJokerLineIsFollowedUntilNinetyNinePointNinePercentThenLeft) {
    car.jokerPath = true;
    racer.jokerState = CarRacer::JokerState::Enter;
    tracker.Initialize(&car);
    const Vector3 branch = joker->GetRoutePoint(0.0f, false).position;
    car.MoveTo(branch);
    int node = -1;
    // The progress is put where the branch projects onto the main line, searched with no known
    // waypoint (-1), so that the tracker and the car agree on the place before the switch.
    tracker.SetProgressDistance(route->GetProgress(branch, node, -1));
    tracker.currentWpInd = -1;
    tracker.ToJokerPath();
    ASSERT_EQ(tracker.Route(), joker);
    EXPECT_FLOAT_EQ(tracker.jokerProgressDistance, 0.0f);

    // Half the look-ahead on the joker line, and no speed term.
    tracker.positionSpeedFactor = 1.0f;
    tracker.speed = 20.0f;
    car.MoveTo(joker->GetRoutePoint(30.0f, false).position);
    // The target is placed from the 28 m the update starts with, and half of the default 10 m
    // makes it 33 m. A speed term would add 1 * 20 m and miss that point clearly.
    tracker.jokerProgressDistance = 28.0f;
    tracker.Update(0.0f);
    ExpectNear(tracker.TargetRoute.position, joker->GetRoutePoint(28.0f + 0.5f * 10.0f, false).position);
    // While on the joker line the base progress follows the real one.
    EXPECT_FLOAT_EQ(tracker.Progress(), tracker.realProgress);

    const float length = joker->PathLength();
    // 0.99 and 0.9995 lie on either side of the 0.999 limit. The car stays at the 99 % point for
    // both updates, so the stored joker progress decides the switch, not the car's position.
    tracker.jokerProgressDistance = 0.99f * length;
    car.MoveTo(joker->GetRoutePoint(0.99f * length, false).position);
    tracker.Update(0.0f);
    EXPECT_EQ(tracker.Route(), joker) << "not done at 99 %";
    tracker.jokerProgressDistance = 0.9995f * length;
    tracker.Update(0.0f);
    EXPECT_EQ(tracker.Route(), route) << "switched back in the same update";
    EXPECT_FLOAT_EQ(tracker.jokerProgressDistance, 0.0f);
    EXPECT_FALSE(car.assistPaused);
    EXPECT_EQ(racer.jokerState, CarRacer::JokerState::Complete);
}

// The car reports a joker path, but Initialize finds no joker line, so ToJokerPath has to leave
// the current route as it is.
TEST_F(WaypointTrackerTest, WithoutAJokerRouteTheCarStaysOnTheCircuit) {
    engine::Destroy(&joker->GetSceneObject());
    RunFrames(1);
    car.jokerPath = true;
    tracker.Initialize(&car);
    tracker.ToJokerPath();
    EXPECT_EQ(tracker.Route(), route);
    tracker.Update(FrameTime());
    EXPECT_FALSE(tracker.OnJokerPath());
}

TEST_F(WaypointTrackerTest, TheRespawnPoseIsOnTheLineBehindTheProgress) {
    StartAt(100.0f);
    // The car is 2 m behind the progress point and 4 m to the side. The pose comes back on the
    // line at 98 m, facing along it, with the sideways offset gone.
    car.MoveTo(MainPoint(98.0f) + Vector3(4.0f, 0.0f, 0.0f));
    Vector3 position;
    Quaternion rotation;
    tracker.GetCurrentWaypoint(position, rotation);
    ExpectNear(position, MainPoint(98.0f));
    ExpectNear(rotation * Vector3::Forward(), route->GetRoutePoint(98.0f, false).direction);

    // On the joker line: the nearest joker waypoint.
    car.jokerPath = true;
    tracker.Initialize(&car);
    tracker.ToJokerPath();
    const engine::Transform* waypoint = joker->GetWaypoint(3);
    car.MoveTo(waypoint->Position() + Vector3(0.5f, 0.0f, 0.0f));
    tracker.GetCurrentWaypoint(position, rotation);
    ExpectNear(position, waypoint->Position());
}

TEST_F(WaypointTrackerTest, TheSpawnWaypointSetsTheStartingProgress) {
    tracker.Initialize(&car);
    // The index takes effect at once on an initialized tracker, and Reset does not clear it: the
    // second Initialize starts from waypoint 5 and not from 1.
    tracker.SetSpawnWayIndex(5);
    EXPECT_EQ(tracker.SpawnWayIndex(), 5);
    EXPECT_EQ(tracker.currentWpInd, 5);
    EXPECT_FLOAT_EQ(tracker.Progress(), route->GetProgressDistanceOnNode(5));
    tracker.Reset();
    tracker.Initialize(&car);
    EXPECT_FLOAT_EQ(tracker.Progress(), route->GetProgressDistanceOnNode(5));
}

TEST_F(WaypointTrackerTest, TrackSettingsGiveTheLookAheadAndTheCarAssetItsOwn) {
    tracker.DOTrackSettings();
    EXPECT_FLOAT_EQ(tracker.positionOffset, 10.0f) << "no track settings in the scene: the defaults hold";
    // Keys that are absent leave their members alone, so rotationOffset still has its default of
    // 10 afterwards.
    tracker.Deserialize(engine::Json{{"positionOffset", 12.0}, {"rotationSpeedFactor", 0.25}});
    EXPECT_FLOAT_EQ(tracker.positionOffset, 12.0f);
    EXPECT_FLOAT_EQ(tracker.rotationSpeedFactor, 0.25f);
    EXPECT_FLOAT_EQ(tracker.rotationOffset, 10.0f);

    auto settings = std::make_shared<Module::Cars::TrackView>();
    settings->positionOffset = 14.0f;
    settings->positionSpeedFactor = 0.3f;
    settings->rotationOffset = 16.0f;
    settings->rotationSpeedFactor = 0.1f;
    Module::Cars::TrackView::Publish(settings);
    // Published settings replace all four values, the 12 and 0.25 from the Json among them, so the
    // later call wins.
    tracker.DOTrackSettings();
    EXPECT_FLOAT_EQ(tracker.positionOffset, 14.0f);
    EXPECT_FLOAT_EQ(tracker.positionSpeedFactor, 0.3f);
    EXPECT_FLOAT_EQ(tracker.rotationOffset, 16.0f);
    EXPECT_FLOAT_EQ(tracker.rotationSpeedFactor, 0.1f);
}

} // namespace
