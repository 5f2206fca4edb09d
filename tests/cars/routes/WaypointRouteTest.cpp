#include "cars/routes/WaypointRoute.h"

#include "cars/routes/RouteFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathAssertions.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::Vector3;
using Module::Cars::IWaypointRoute;
using Module::Cars::WaypointRoute;

namespace {

using RouteType = WaypointRoute::RouteType;

class WaypointRouteTest : public cars_testing::RouteFixture {
protected:
    // The route point at a distance, to the bit: the position and the tangent toward the position 0.1 m ahead, each
    // searched over the whole table.
    static void ExpectPointOfTwoPositionQueries(WaypointRoute& route, float dist) {
        const Vector3 position = route.GetRoutePosition(dist);
        const Vector3 toAhead = route.GetRoutePosition(dist + 0.1f) - position;
        const float step = toAhead.Magnitude();
        const Vector3 direction = step > 0.00001f ? toAhead / step : Vector3::Zero();
        const auto point = route.GetRoutePoint(dist, false);
        EXPECT_EQ(point.position, position) << dist;
        EXPECT_EQ(point.direction, direction) << dist;
    }
};

TEST_F(WaypointRouteTest, ClosedCircuitTableRepeatsTheFirstWaypointAtThePerimeter) {
    WaypointRoute& route = Square(true);

    EXPECT_TRUE(route.Cached());
    EXPECT_EQ(route.numPoints, 4);
    EXPECT_EQ(route.distances, (std::vector<float>{0, 10, 20, 30, 40}));
    EXPECT_TRUE(Near(route.points.back(), Vector3(0, 0, 0)));
    EXPECT_FLOAT_EQ(route.PathLength(), 40.0f);
}

TEST_F(WaypointRouteTest, OpenRouteTableHasOneEntryPerWaypoint) {
    WaypointRoute& route = Stage(true);

    EXPECT_EQ(route.distances, (std::vector<float>{0, 10, 20, 30, 40}));
    EXPECT_EQ(route.points.size(), 5u);
    EXPECT_FLOAT_EQ(route.PathLength(), 40.0f);
}

TEST_F(WaypointRouteTest, PathLengthIsTheFinishWaypointsDistance) {
    struct Case {
        int finish;
        float expected;
        bool warns;
    };
    for (const Case& c : {Case{-1, 40.0f, false}, Case{2, 20.0f, false}, Case{4, 40.0f, false}, Case{9, 40.0f, true},
                          Case{-4, 40.0f, true}}) {
        testing_support::LogCapture log;
        auto& route = MakeMainRoute(RouteType::ClosedCircuit, true, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
        route.finishWaypointIndex = c.finish;
        route.Initialize();
        EXPECT_FLOAT_EQ(route.PathLength(), c.expected) << "finish " << c.finish;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warns ? 1 : 0) << "finish " << c.finish;
    }
}

TEST_F(WaypointRouteTest, StraightClosedCircuitPositionsWrapAround) {
    WaypointRoute& route = Square(false);
    struct Case {
        float distance;
        Vector3 expected;
    };
    for (const Case& c :
         {Case{0, {0, 0, 0}}, Case{5, {5, 0, 0}}, Case{10, {10, 0, 0}}, Case{15, {10, 0, 5}}, Case{39, {0, 0, 1}},
          Case{40, {0, 0, 0}}, Case{45, {5, 0, 0}}, Case{80, {0, 0, 0}}, Case{-1, {0, 0, 1}}, Case{-35, {5, 0, 0}}}) {
        EXPECT_TRUE(Near(route.GetRoutePosition(c.distance), c.expected)) << "distance " << c.distance;
    }
}

TEST_F(WaypointRouteTest, SmoothedClosedCircuitWrapsAndPassesThroughEveryWaypoint) {
    WaypointRoute& route = Square(true);
    const float length = route.PathLength();

    EXPECT_TRUE(Near(route.GetRoutePosition(length + 5), route.GetRoutePosition(5)));
    EXPECT_TRUE(Near(route.GetRoutePosition(-1), route.GetRoutePosition(length - 1)));
    // A distance equal to a table entry ends its segment exactly on that entry's point.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Near(route.GetRoutePosition(route.distances[i]), route.points[i])) << "entry " << i;
    }
    // Between the corners the spline bows outward from the straight edge.
    EXPECT_LT(route.GetRoutePosition(5).z, 0.0f);
}

TEST_F(WaypointRouteTest, OpenRouteClampsToItsEndsWithAZeroTangentAtTheEnd) {
    for (bool smooth : {true, false}) {
        WaypointRoute& route = Stage(smooth);
        EXPECT_TRUE(Near(route.GetRoutePosition(-5), Vector3(0, 0, 0)));
        EXPECT_TRUE(Near(route.GetRoutePosition(55), Vector3(20, 0, 20)));
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(Near(route.GetRoutePosition(route.distances[i]), route.points[i])) << "entry " << i;
        }
        EXPECT_TRUE(Near(route.GetRoutePoint(0, false).direction, Vector3(1, 0, 0)));
        EXPECT_EQ(route.GetRoutePoint(40, false).direction, Vector3::Zero());
        EXPECT_EQ(route.GetRoutePoint(70, false).direction, Vector3::Zero());
        EXPECT_TRUE(Near(route.GetRoutePoint(39.95f, false).direction, Vector3(0, 0, 1)));
    }
}

TEST_F(WaypointRouteTest, RoutePointGivesAUnitTangentAndTheWaypointThreeMetresAhead) {
    WaypointRoute& route = Square(false);

    const auto point = route.GetRoutePoint(15, true);
    EXPECT_TRUE(Near(point.position, Vector3(10, 0, 5)));
    EXPECT_TRUE(Near(point.direction, Vector3(0, 0, 1)));
    EXPECT_EQ(point.index, route.GetWaypointIndex(18));
    EXPECT_EQ(route.GetRoutePoint(15, false).index, 0);
}

TEST_F(WaypointRouteTest, RoutePointTangentIsThatOfTwoPositionQueries) {
    // The point ahead is searched from the point's own entry: across a waypoint, past the seam of a circuit and
    // beyond either end of a stage it must still meet the entry a search of the whole table finds, to the bit.
    for (WaypointRoute* route : {&Square(true), &Square(false), &Stage(true), &Stage(false)}) {
        for (const float dist : {-5.0f, -0.05f, 0.0f, 9.95f, 10.0f, 19.93f, 29.9f, 39.95f, 39.99f, 40.0f, 41.0f}) {
            ExpectPointOfTwoPositionQueries(*route, dist);
        }
    }
}

TEST_F(WaypointRouteTest, RoutePointsInAnyOrderMeetTheEntriesOfAWholeTableSearch) {
    // Each point's search starts where the last one ended: forward by a step or by many entries, backward, across
    // the seam of a circuit and past either end of a stage, it must still meet the entry of a fresh search.
    const auto ring = [this](WaypointRoute::RouteType type) -> WaypointRoute& {
        auto& route = MakeMainRoute(type, true, {});
        for (int k = 0; k < 40; ++k) {
            const float angle = 0.157f * static_cast<float>(k);
            engine::SceneObject& waypoint = engine::SceneObject::Create("Waypoint");
            waypoint.GetTransform().SetPosition({50.0f * std::cos(angle), 0.0f, 50.0f * std::sin(angle)});
            route.waypoints.emplace_back(&waypoint.GetTransform());
        }
        route.Initialize();
        return route;
    };
    for (WaypointRoute* route : {&ring(RouteType::ClosedCircuit), &ring(RouteType::OpenRoute)}) {
        const float length = route->distances.back();
        for (const float dist : {5.0f, 7.0f, 7.0f, 120.0f, 2.0f, 290.0f, 289.9f, -3.0f, length + 1.0f, length - 0.05f,
                                 length, 150.0f, 10.0f, 0.0f, 60.0f, 61.0f, 59.0f}) {
            ExpectPointOfTwoPositionQueries(*route, dist);
        }
    }
}

// One row of a query table over both route kinds.
template <typename In, typename Out> struct Row {
    bool closed;
    In input;
    Out expected;
};

class RouteTableTest : public cars_testing::RouteFixture {
protected:
    template <typename In, typename Out, typename Query>
    void ExpectRows(std::initializer_list<Row<In, Out>> rows, Query query) {
        WaypointRoute& closed = Square(true);
        WaypointRoute& open = Stage(true);
        for (const auto& row : rows) {
            WaypointRoute& route = row.closed ? closed : open;
            EXPECT_EQ(query(route, row.input), row.expected) << (row.closed ? "closed " : "open ") << row.input;
        }
    }
};

constexpr bool Closed = true;
constexpr bool Open = false;

TEST_F(RouteTableTest, WaypointIndexOfADistance) {
    // Closed: the waypoint that starts the segment; open: the one that ends it. Both fold whole lengths away.
    ExpectRows<float, int>({{Closed, 0, 3},
                            {Closed, 5, 0},
                            {Closed, 10, 0},
                            {Closed, 10.5f, 1},
                            {Closed, 39, 3},
                            {Closed, 40, 3},
                            {Closed, 45, 0},
                            {Closed, -5, 3},
                            {Open, -1, 0},
                            {Open, 0, 0},
                            {Open, 5, 1},
                            {Open, 15, 2},
                            {Open, 40, 0},
                            {Open, 45, 1}},
                           [](WaypointRoute& route, float distance) { return route.GetWaypointIndex(distance); });
}

TEST_F(RouteTableTest, WaypointByIndexWrapsOnACircuitAndClampsOnAStage) {
    ExpectRows<int, int>({{Closed, -1, 3},
                          {Closed, 4, 0},
                          {Closed, -3, 3},
                          {Closed, 7, 3},
                          {Closed, 2, 2},
                          {Open, -1, 0},
                          {Open, 5, 4},
                          {Open, -3, 0},
                          {Open, 8, 4},
                          {Open, 3, 3}},
                         [](WaypointRoute& route, int index) {
                             const engine::Transform* found = route.GetWaypoint(index);
                             for (int i = 0; i < static_cast<int>(route.waypoints.size()); ++i) {
                                 if (route.waypoints[i].Get() == found) {
                                     return i;
                                 }
                             }
                             return -1;
                         });
}

TEST_F(RouteTableTest, ProgressDistanceOfAWaypoint) {
    // An open route reads the entry before the node; node 0 there has none and reads the start.
    ExpectRows<int, float>({{Closed, 0, 0},
                            {Closed, 1, 10},
                            {Closed, 2, 20},
                            {Closed, 4, 40},
                            {Closed, -2, 0},
                            {Open, 1, 0},
                            {Open, 3, 20},
                            {Open, 0, 0},
                            {Open, 99, 40}},
                           [](WaypointRoute& route, int node) { return route.GetProgressDistanceOnNode(node); });
}

TEST_F(WaypointRouteTest, LastWaypointIsTheLastObjectOfTheList) {
    WaypointRoute& route = Square(true);
    EXPECT_EQ(route.GetLastWaypoint(), &route.waypoints[3]->GetSceneObject());
}

TEST_F(WaypointRouteTest, NearestWaypointPrefersTheLowerIndexAndGivesUpBeyondTheSearchRadius) {
    WaypointRoute& route = Square(true);
    struct Case {
        Vector3 position;
        int expected;
    };
    for (const Case& c :
         {Case{{5, 0, -1}, 0}, Case{{9, 0, 1}, 1}, Case{{1, 0, 11}, 3}, Case{{5, 0, 310}, 2}, Case{{5, 0, 330}, -1}}) {
        EXPECT_EQ(route.GetNearestWaypointInd(c.position), c.expected);
    }
}

TEST_F(WaypointRouteTest, ProgressOfAPosition) {
    WaypointRoute& closed = Square(true);
    WaypointRoute& open = Stage(true);
    struct Case {
        WaypointRoute* route;
        Vector3 position;
        int known;
        float progress;
        int node;
    };
    for (const Case& c : {
             Case{&closed, {5, 0, 0}, 0, 5, 0},      // exactly halfway: the known waypoint holds
             Case{&closed, {6, 0, 0}, 0, 6, 1},      // past the middle: it moves on by one
             Case{&closed, {4, 0, 0}, 0, 4, 0},      //
             Case{&closed, {0, 0, 1}, 0, 39, 0},     // before waypoint 0: on the closing segment
             Case{&closed, {0, 0, 4}, 3, 36, 0},     // on the closing segment, past its middle: on to waypoint 0
             Case{&closed, {9, 0, 1}, -1, 11, 1},    // unknown: continues from the nearest waypoint
             Case{&closed, {5, 0, -2}, 0, 5, 0},     // off the line sideways: projected onto it
             Case{&closed, {15, 0, 0}, 0, 10, 1},    // beyond the segment's end: clamped to it
             Case{&closed, {2, 0, 0}, 4, -1, -1},    // a known waypoint off the list
             Case{&closed, {5, 0, 400}, -1, -1, -1}, // no waypoint near
             Case{&open, {16, 0, 0}, 1, 16, 2},      //
             Case{&open, {5, 0, 0}, 1, 5, 1},        // behind the known waypoint
             Case{&open, {-5, 0, 0}, 0, 0, 0},       // before the start: nothing covered yet
             Case{&open, {20, 0, 15}, 5, 35, 5},     // the index past the last waypoint reads as the last
         }) {
        int node = 99;
        const char* kind = c.route == &closed ? "closed " : "open ";
        EXPECT_FLOAT_EQ(c.route->GetProgress(c.position, node, c.known), c.progress)
            << kind << c.position.x << "," << c.position.z;
        EXPECT_EQ(node, c.node) << kind << c.position.x << "," << c.position.z;
    }
}

TEST_F(WaypointRouteTest, ARouteOfOneWaypointAnswersNeutralValues) {
    testing_support::LogCapture log;
    auto& route = MakeMainRoute(RouteType::ClosedCircuit, true, {{3, 0, 4}});
    route.Initialize();

    EXPECT_TRUE(log.Contains("fewer than two waypoints"));
    EXPECT_TRUE(route.inited);
    EXPECT_FALSE(route.Cached());
    EXPECT_FLOAT_EQ(route.PathLength(), 0.0f);
    EXPECT_EQ(route.GetRoutePosition(5), Vector3::Zero());
    EXPECT_EQ(route.GetRoutePoint(5, true).direction, Vector3::Zero());
    EXPECT_EQ(route.GetWaypointIndex(5), 0);
    EXPECT_FLOAT_EQ(route.GetProgressDistanceOnNode(1), 0.0f);
    int node = 99;
    EXPECT_FLOAT_EQ(route.GetProgress({3, 0, 4}, node, -1), -1.0f);
    EXPECT_EQ(node, -1);
    EXPECT_EQ(route.GetNearestWaypointInd({3, 0, 5}), 0);
}

TEST_F(WaypointRouteTest, AMissingWaypointLeavesZeroEntriesAndIsSkippedByTheNearestSearch) {
    auto& route = MakeMainRoute(RouteType::ClosedCircuit, false, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    engine::DestroyNow(&route.waypoints[2]->GetSceneObject());
    route.Initialize();

    // Segments 1 (to the missing waypoint) and 2 (from it) add nothing.
    EXPECT_EQ(route.distances, (std::vector<float>{0, 0, 0, 10, 20}));
    EXPECT_EQ(route.points[1], Vector3::Zero());
    EXPECT_EQ(route.points[2], Vector3::Zero());
    EXPECT_EQ(route.GetNearestWaypointInd({10, 0, 9}), 1);
    EXPECT_EQ(route.GetWaypoint(2), nullptr);
}

TEST_F(WaypointRouteTest, ATableThatFallsAtAMissingWaypointIsSearchedInItsOrder) {
    auto& route =
        MakeMainRoute(RouteType::OpenRoute, false, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}});
    engine::DestroyNow(&route.waypoints[3]->GetSceneObject());
    route.Initialize();

    ASSERT_EQ(route.distances, (std::vector<float>{0, 10, 0, 0, 20}));
    // The first entry at or beyond 5 m in table order, not where a search by halves would land.
    EXPECT_EQ(route.GetWaypointIndex(5), 1);
    EXPECT_EQ(route.GetWaypointIndex(15), 4);
}

TEST_F(WaypointRouteTest, TheTablesAreReadOnceUnlessForced) {
    WaypointRoute& route = Square(false);
    route.waypoints[1]->SetPosition({20, 0, 0});

    route.Cache(false);
    EXPECT_FLOAT_EQ(route.distances[1], 10.0f);
    route.CachePositionsAndDistances(true);
    EXPECT_FLOAT_EQ(route.distances[1], 20.0f);
}

TEST_F(WaypointRouteTest, CatmullRomRunsFromTheSecondToTheThirdPoint) {
    const Vector3 p0{-1, 0, 0}, p1{0, 0, 0}, p2{1, 0, 1}, p3{2, 0, 1};
    EXPECT_TRUE(Near(WaypointRoute::CatmullRom(p0, p1, p2, p3, 0), p1));
    EXPECT_TRUE(Near(WaypointRoute::CatmullRom(p0, p1, p2, p3, 1), p2));
    EXPECT_TRUE(Near(WaypointRoute::CatmullRom(p0, p1, p2, p3, 0.5f), Vector3(0.5f, 0, 0.5f)));
}

// The follower's rule: once the car is past its progress point, the progress closes half the gap.
float Follow(IWaypointRoute& route, float progress, const Vector3& car) {
    const auto point = route.GetRoutePoint(progress, false);
    const Vector3 delta = point.position - car;
    return Vector3::Dot(delta, point.direction) < 0 ? progress + 0.5f * delta.Magnitude() : progress;
}

TEST_F(WaypointRouteTest, AFollowerTenMetresPastItsPointHalvesTheGapEachStep) {
    auto& route = MakeMainRoute(RouteType::OpenRoute, true,
                                {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}, {50, 0, 0}});
    route.Initialize();
    const Vector3 car{30, 0, 0};

    float progress = 20;
    for (float gap : {5.0f, 2.5f, 1.25f}) {
        progress = Follow(route, progress, car);
        EXPECT_NEAR(car.x - route.GetRoutePosition(progress).x, gap, 1e-4f);
    }
    // A car behind its point leaves the progress where it is.
    EXPECT_FLOAT_EQ(Follow(route, progress, {10, 0, 0}), progress);
}

} // namespace
