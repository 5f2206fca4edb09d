/*
 * Builds small routes of known geometry for the route tests. A route component is put on a fresh
 * scene object and its waypoints are appended in the order of the given positions. The general
 * builders stop short of Initialize, so a test can still change settings, add waypoints or destroy
 * one before the tables are built; the two ready-made shapes call it themselves.
 */
#pragma once

#include "cars/routes/WaypointJokerRoute.h"
#include "cars/routes/WaypointRoute.h"
#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"

#include <initializer_list>

namespace cars_testing {

using engine::Vector3;

// Routes whose waypoints are children of the route object, placed at the given world positions.
class RouteFixture : public testing_support::EngineTest {
protected:
    template <typename Route> Route& MakeRoute(std::initializer_list<Vector3> positions) {
        engine::SceneObject& object = engine::SceneObject::Create("Route");
        Route& route = object.AddComponent<Route>();
        for (const Vector3& position : positions) {
            engine::SceneObject& waypoint = engine::SceneObject::Create("Waypoint");
            waypoint.GetTransform().SetParent(&object.GetTransform(), false);
            // Set after parenting, so this call has the last word on where the waypoint stands.
            waypoint.GetTransform().SetPosition(position);
            route.waypoints.emplace_back(&waypoint.GetTransform());
        }
        return route;
    }

    Module::Cars::WaypointRoute& MakeMainRoute(Module::Cars::WaypointRoute::RouteType type, bool smooth,
                                               std::initializer_list<Vector3> positions) {
        auto& route = MakeRoute<Module::Cars::WaypointRoute>(positions);
        route.routeType = type;
        route.smoothRoute = smooth;
        return route;
    }

    // A 10 m square: 40 m round.
    Module::Cars::WaypointRoute& Square(bool smooth) {
        auto& route = MakeMainRoute(Module::Cars::WaypointRoute::RouteType::ClosedCircuit, smooth,
                                    {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
        // Initialize comes last because the tables are read once: a waypoint moved later leaves
        // the distances as they were until a forced caching.
        route.Initialize();
        return route;
    }

    // 40 m: two straight 10 m steps along x, then two along z.
    Module::Cars::WaypointRoute& Stage(bool smooth) {
        // As long as the square, with the same distances 0, 10, 20, 30, 40, so both kinds can be
        // asked with equal inputs.
        auto& route = MakeMainRoute(Module::Cars::WaypointRoute::RouteType::OpenRoute, smooth,
                                    {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {20, 0, 10}, {20, 0, 20}});
        route.Initialize();
        return route;
    }
};

} // namespace cars_testing
