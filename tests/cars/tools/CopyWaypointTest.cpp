/*
 * Copies waypoint poses from one route to another through a tool component on the target's object.
 * OnValidate comes first, because it fills `to` and `from` from the scene, and Copy then pairs the
 * waypoints by index up to the shorter route. With no second route, `from` stays null and Copy
 * leaves the target as it was.
 */
#include "cars/tools/CopyWaypoint.h"

#include "../routes/RouteFixture.h"

#include <gtest/gtest.h>

namespace cars_testing {
namespace {

using Module::Cars::CopyWaypoint;
using Module::Cars::WaypointRoute;

class CopyWaypointTest : public RouteFixture {};

TEST_F(CopyWaypointTest, TargetWaypointsTakeTheSourcePositionsWhereBothHaveOne) {
    WaypointRoute& source = MakeRoute<WaypointRoute>({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    WaypointRoute& target = MakeRoute<WaypointRoute>({{0, 0, 5}, {0, 0, 6}});
    // Turned so that the test sees the rotation copied along with the position.
    source.waypoints[1]->SetEulerAngles({0, 90, 0});
    CopyWaypoint& tool = target.GetSceneObject().AddComponent<CopyWaypoint>();

    tool.OnValidate();
    ASSERT_EQ(tool.to.Get(), &target);
    ASSERT_EQ(tool.from.Get(), &source);
    tool.Copy();

    EXPECT_EQ(target.waypoints[0]->Position(), Vector3(1, 0, 0));
    EXPECT_EQ(target.waypoints[1]->Position(), Vector3(2, 0, 0));
    EXPECT_NEAR(target.waypoints[1]->EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(source.waypoints[2]->Position(), Vector3(3, 0, 0));
}

TEST_F(CopyWaypointTest, AloneInTheSceneItCopiesNothing) {
    WaypointRoute& target = MakeRoute<WaypointRoute>({{0, 0, 5}});
    CopyWaypoint& tool = target.GetSceneObject().AddComponent<CopyWaypoint>();
    tool.OnValidate();
    EXPECT_EQ(tool.from.Get(), nullptr);
    tool.Copy();
    EXPECT_EQ(target.waypoints[0]->Position(), Vector3(0, 0, 5));
}

} // namespace
} // namespace cars_testing
