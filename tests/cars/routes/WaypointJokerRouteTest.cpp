/*
 * Checks how a joker route turns distances into positions, tangents and waypoint indices.
 * Positions stop at both ends of the line, while the waypoint index starts again past the full
 * length. A route of three waypoints must stay on its straight segments, and one of five is
 * curved. The last test steps a follower along a route to show that it reaches the done mark
 * without reaching the end.
 */
#include "cars/routes/WaypointJokerRoute.h"

#include "cars/routes/RouteFixture.h"
#include "engine/math/MathAssertions.h"

#include <gtest/gtest.h>

using engine::Vector3;
using Module::Cars::WaypointJokerRoute;

namespace {

class WaypointJokerRouteTest : public cars_testing::RouteFixture {
protected:
    // 20 m: 10 m along x, then 10 m along z.
    WaypointJokerRoute& ThreePoints() {
        auto& route = MakeRoute<WaypointJokerRoute>({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
        route.Initialize();
        return route;
    }
};

TEST_F(WaypointJokerRouteTest, RacesItsWholeLengthAndClampsAtBothEnds) {
    WaypointJokerRoute& route = ThreePoints();

    EXPECT_EQ(route.distances.size(), 3u);
    EXPECT_FLOAT_EQ(route.PathLength(), 20.0f);
    EXPECT_TRUE(Near(route.GetRoutePosition(0), Vector3(0, 0, 0)));
    EXPECT_TRUE(Near(route.GetRoutePosition(-4), Vector3(0, 0, 0)));
    EXPECT_TRUE(Near(route.GetRoutePosition(20), Vector3(10, 0, 10)));
    EXPECT_TRUE(Near(route.GetRoutePosition(26), Vector3(10, 0, 10)));
    EXPECT_EQ(route.GetRoutePoint(20, false).direction, Vector3::Zero());
}

TEST_F(WaypointJokerRouteTest, ThreeWaypointsNeverUseTheSpline) {
    WaypointJokerRoute& route = ThreePoints();

    // Steps of 0.5 are exact in binary, so the loop meets the corner at 10 and the end at 20
    // exactly.
    for (float distance = 0; distance <= 20; distance += 0.5f) {
        const Vector3 position = route.GetRoutePosition(distance);
        // At 12.5, for example, the first leg is used up and the point is (10, 0, 2.5).
        const Vector3 straight = distance <= 10 ? Vector3(distance, 0, 0) : Vector3(10, 0, distance - 10);
        EXPECT_TRUE(Near(position, straight)) << "distance " << distance;
        // Read right after the position query of this pass; with three waypoints, an index outside
        // 0 to 2 would point off the list.
        for (int index : {route.p0n, route.p1n, route.p2n, route.p3n}) {
            EXPECT_GE(index, 0);
            EXPECT_LE(index, 2);
        }
        const int waypoint = route.GetWaypointIndex(distance);
        EXPECT_GE(waypoint, 0);
        EXPECT_LE(waypoint, 2);
    }
    EXPECT_EQ(route.GetWaypointIndex(19.5f), 2);
}

TEST_F(WaypointJokerRouteTest, WaypointIndexFoldsTheDistanceWhilePositionsDoNot) {
    WaypointJokerRoute& route = ThreePoints();

    // 22 is one length of 20 plus 2, so it counts as 2.
    EXPECT_EQ(route.GetWaypointIndex(22), route.GetWaypointIndex(2));
    // Folded up by a length, -3 would be 17, on the second leg, where the index is 2 as at 19.5; 0
    // shows that it stays at the start.
    EXPECT_EQ(route.GetWaypointIndex(-3), 0);
    EXPECT_FALSE(Near(route.GetRoutePosition(22), route.GetRoutePosition(2)));
}

TEST_F(WaypointJokerRouteTest, WaypointByIndexClamps) {
    WaypointJokerRoute& route = ThreePoints();

    EXPECT_EQ(route.GetWaypoint(-3), route.waypoints[0].Get());
    EXPECT_EQ(route.GetWaypoint(3 + 3), route.waypoints[2].Get());
    EXPECT_EQ(route.GetLastWaypoint(), &route.waypoints[2]->GetSceneObject());
}

TEST_F(WaypointJokerRouteTest, LongerLinesAreSmoothedInTheMiddle) {
    auto& route = MakeRoute<WaypointJokerRoute>({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {20, 0, 10}, {20, 0, 20}});
    route.Initialize();

    EXPECT_TRUE(Near(route.GetRoutePosition(20), Vector3(20, 0, 0)));
    EXPECT_TRUE(Near(route.GetRoutePosition(30), Vector3(20, 0, 10)));
    // The corner at 20 m is rounded: halfway into the next segment the line is still short of the z leg.
    EXPECT_GT(route.GetRoutePosition(25).x, 20.0f);
}

TEST_F(WaypointJokerRouteTest, AFollowerStoppedAtTheEndReachesTheDoneMark) {
    auto& route = MakeRoute<WaypointJokerRoute>({{0, 0, 0}, {30, 0, 0}, {60, 0, 10}, {90, 0, 10}, {120, 0, 0}});
    route.Initialize();
    const Vector3 car = route.GetWaypoint(4)->Position();

    // The tangent vanishes at the very end, so a follower closing half its gap per step never quite gets there;
    // it still passes 99.9 % of the line, which is what counts as done.
    float progress = 0;
    // The cap on steps makes a follower that stops advancing fail the checks below instead of
    // looping forever.
    int steps = 0;
    while (progress < 0.999f * route.PathLength() && steps < 100) {
        const auto point = route.GetRoutePoint(progress, false);
        const Vector3 delta = point.position - car;
        // Negative while the point lies behind the car along the tangent; a zero tangent gives 0
        // and leaves the progress alone.
        if (Vector3::Dot(delta, point.direction) < 0) {
            // The first step measures 120 m from the start to the car and moves the progress to
            // 60.
            progress += 0.5f * delta.Magnitude();
        }
        ++steps;
    }
    EXPECT_GE(progress, 0.999f * route.PathLength());
    EXPECT_LT(progress, route.PathLength());
}

} // namespace
