/*
 * Builds tracks from short JSON texts through the generator and inspects the objects, meshes and
 * colliders it leaves in the scene. The fixture parses the text, runs the generator on an inactive
 * object and then wakes it, so tests start from a finished track. Expected poses come from the
 * generator's own routes or from coordinates simple enough to work out by hand. The ring with a
 * joker serves most tests; a straight strip serves sections, verges and groups. Rays against the
 * road layer show what a car would meet.
 */
#include "cars/track/TrackGenerator.h"

#include "cars/routes/WaypointJokerRoute.h"
#include "cars/routes/WaypointRoute.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathAssertions.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/constants/Layers.h"
#include "foundation/utils/SearchUtil.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::SceneObject;
using engine::Vector3;
using Module::Cars::RoadGeometry;
using Module::Cars::TrackData;
using Module::Cars::TrackGenerator;
using Module::Cars::WaypointJokerRoute;
using Module::Cars::WaypointRoute;
using OstrelLib::Utils::SearchUtil;

namespace {

// A 12-point circle of radius 40 with a joker cutting across it, a grid slot and a gate on the joker.
constexpr const char* Ring = R"({
    "line": {"points": [[40, 0, 0], [34.64, 0, 20], [20, 0, 34.64], [0, 0, 40], [-20, 0, 34.64], [-34.64, 0, 20],
                        [-40, 0, 0], [-34.64, 0, -20], [-20, 0, -34.64], [0, 0, -40], [20, 0, -34.64],
                        [34.64, 0, -20]],
             "width": 10},
    "joker": {"points": [[40, 0, 0], [20, 0, 10], [0, 0, 12], [-20, 0, 10], [-40, 0, 0]], "width": 8,
              "surface": "Road2"},
    "spacing": 2,
    "placements": [{"name": "Slot", "distance": -6, "side": 2, "tag": "Respawn"},
                   {"name": "Gate", "line": "joker", "distance": 30, "children": [{"name": "Sign"}]},
                   {"name": "End", "line": "joker", "distance": 500}]
})";

class TrackGeneratorTest : public testing_support::EngineTest {
protected:
    // Takes JSON text and passes the parsed data to the overload below. The fallback to an empty
    // track avoids reading an empty optional after a failed parse, which the expectation has
    // already reported.
    TrackGenerator& Generate(const char* text, SceneObject* parent = nullptr) {
        const auto data = TrackData::Parse(text, "test");
        EXPECT_TRUE(data);
        return Generate(data.value_or(TrackData{}), parent);
    }
    // The reference returned belongs to the component on the new object and is good only while
    // that object lives.
    TrackGenerator& Generate(const TrackData& data, SceneObject* parent = nullptr) {
        // Built inactive, so the generator does not look for a track file of its own when it wakes.
        SceneObject& object = SceneObject::Create("Track");
        object.SetActive(false);
        if (parent) {
            // With false the object keeps its local pose, so it moves and turns with the parent.
            object.GetTransform().SetParent(&parent->GetTransform(), false);
        }
        auto& generator = object.AddComponent<TrackGenerator>();
        // Generated before the object is woken: the order matters because waking is when the
        // generator would look for a file.
        EXPECT_TRUE(generator.Generate(data));
        object.SetActive(true);
        return generator;
    }
};

TEST_F(TrackGeneratorTest, BuildsTheTaggedRoutesWithAWaypointChildPerPoint) {
    TrackGenerator& generator = Generate(Ring);

    auto* route = SearchUtil::FindWithTag<WaypointRoute>(WaypointRoute::Tag);
    ASSERT_NE(route, nullptr);
    // The tag search and the generator's accessor must lead to the same route, since other code
    // finds it by tag.
    EXPECT_EQ(route, generator.Route());
    EXPECT_EQ(route->GetTransform().Parent(), &generator.GetTransform());
    ASSERT_EQ(route->waypoints.size(), 12u);
    EXPECT_EQ(route->GetTransform().ChildCount(), 12);
    // Waypoint names count from zero in the order of the points, so WP_3 is the fourth, at (0, 0,
    // 40).
    EXPECT_EQ(route->waypoints[3]->GetSceneObject().Name(), "WP_3");
    EXPECT_TRUE(Near(route->waypoints[3]->Position(), Vector3(0, 0, 40)));
    EXPECT_TRUE(route->Cached());
    EXPECT_EQ(route->routeType, WaypointRoute::RouteType::ClosedCircuit);
    // Neighbouring points are 30 degrees apart on a radius of 40, a chord of 2 * 40 * sin(15°) =
    // 20.7 m. Twelve of them make 248.4 m; the full circle would be 251.3 m, so the path length is
    // the sum of the straight chords.
    EXPECT_NEAR(route->PathLength(), 12 * 20.7f, 0.1f);

    auto* joker = SearchUtil::FindWithTag<WaypointJokerRoute>(WaypointJokerRoute::Tag);
    ASSERT_NE(joker, nullptr);
    EXPECT_EQ(joker, generator.JokerRoute());
    EXPECT_EQ(joker->waypoints.size(), 5u);
    EXPECT_TRUE(joker->Cached());
}

TEST_F(TrackGeneratorTest, LaysARoadPerLineOnTheRoadLayer) {
    TrackGenerator& generator = Generate(Ring);

    SceneObject* road = SearchUtil::FindGORecursive(&generator.GetTransform(), "Road", true);
    SceneObject* jokerRoad = SearchUtil::FindGORecursive(&generator.GetTransform(), "JokerRoad", true);
    ASSERT_TRUE(road && jokerRoad);
    EXPECT_EQ(road->Layer(), Module::Core::Layers::Road());
    EXPECT_EQ(jokerRoad->Layer(), Module::Core::Layers::Road());
    // The joker names Road2 as its surface and the ring names none; the surface ends up as the
    // road object's tag.
    EXPECT_EQ(road->Tag(), "Untagged");
    EXPECT_EQ(jokerRoad->Tag(), "Road2");

    // The closed road samples the line every 2 m or so without repeating the start; the open one includes both ends.
    const int loopSamples = static_cast<int>(std::ceil(generator.Route()->length / 2.0f));
    // A sample gives two vertices, one per edge, and a gap between samples gives two triangles,
    // six indices. A closed road joins its last sample to its first, so it has as many gaps as
    // samples.
    EXPECT_EQ(generator.Road().vertices.size(), 2u * loopSamples);
    EXPECT_EQ(generator.Road().triangles.size(), 6u * loopSamples);
    const int jokerSamples = static_cast<int>(std::ceil(generator.JokerRoute()->length / 2.0f)) + 1;
    EXPECT_EQ(generator.JokerRoad().vertices.size(), 2u * jokerSamples);
    // The ring starts at (40, 0, 0) heading along +z with half a width of 5. Even vertices are
    // therefore on the left edge, here x = 35, and odd ones on the right, x = 45.
    EXPECT_TRUE(Near(generator.Road().vertices[0], Vector3(35, 0, 0), 0.01f));
    EXPECT_TRUE(Near(generator.Road().vertices[1], Vector3(45, 0, 0), 0.01f));
    // The joker's last leg runs from (-20, 0, 10) to (-40, 0, 0), which is the direction (-2, 0,
    // -1). Half of its 8 m width to the right puts the last vertex near (-41.8, 0, 3.6).
    const Vector3 lastRight = RoadGeometry::RightOf({-2, 0, -1});
    EXPECT_TRUE(Near(generator.JokerRoad().vertices.back(), Vector3(-40, 0, 0) + lastRight * 4.0f, 0.01f));
}

TEST_F(TrackGeneratorTest, TheRoadIsDrawnAndSolidFromAbove) {
    // Without the joker, whose road crosses the ring's where it branches off and rejoins.
    auto ring = TrackData::Parse(Ring, "ring");
    ring->joker.reset();
    // Two of the placements name the joker line, so they go along with it.
    ring->placements.clear();
    TrackGenerator& generator = Generate(*ring);
    SceneObject* road = SearchUtil::FindGORecursive(&generator.GetTransform(), "Road", true);
    ASSERT_NE(road, nullptr);
    ASSERT_NE(road->GetComponent<engine::MeshRenderer>(), nullptr);
    const engine::Mesh* mesh = road->GetComponent<engine::MeshFilter>()->SharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Vertices(), generator.Road().vertices);
    EXPECT_EQ(mesh->Triangles(), generator.Road().triangles);
    const auto* collider = road->GetComponent<engine::MeshCollider>();
    ASSERT_NE(collider, nullptr);
    // A convex collider would be the hull of the ring and fill in its middle.
    EXPECT_FALSE(collider->Convex());
    EXPECT_EQ(collider->Triangles(), generator.Road().triangles);

    const int roadMask = engine::LayerMask::Bit(Module::Core::Layers::Road());
    WaypointRoute& route = *generator.Route();
    const Vector3 up{0, 10, 0};
    for (float distance = 0; distance < route.length; distance += 7.0f) {
        const auto point = route.GetRoutePoint(distance, false);
        // Half a metre inside the edge of the 10 m road, so the rays test nearly the full width
        // without landing on the border itself.
        const Vector3 edge = RoadGeometry::RightOf(point.direction) * 4.5f;
        for (const Vector3& across : {Vector3::Zero(), edge, edge * -1.0f}) {
            engine::RaycastHit hit;
            ASSERT_TRUE(engine::Physics::Raycast(point.position + across + up, Vector3::Down(), hit, 20, roadMask))
                << "distance " << distance;
            EXPECT_EQ(hit.sceneObject, road);
            // The road is flat and the ray starts 10 m above it. An upward normal shows that the
            // triangles are wound to face the sky.
            EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
            EXPECT_GT(hit.normal.y, 0.99f);
        }
        // Beside the road, and from below, there is nothing to stand on.
        EXPECT_FALSE(engine::Physics::Raycast(point.position + edge * 1.5f + up, Vector3::Down(), 20, roadMask));
        EXPECT_FALSE(engine::Physics::Raycast(point.position - up, Vector3::Up(), 20, roadMask));
    }
}

TEST_F(TrackGeneratorTest, TheJokerRoadIsDrawnClearOfTheCircuitItOverlapsAndDrivenWhereItLies) {
    TrackGenerator& generator = Generate(Ring);
    SceneObject* road = SearchUtil::FindGORecursive(&generator.GetTransform(), "Road", true);
    SceneObject* jokerRoad = SearchUtil::FindGORecursive(&generator.GetTransform(), "JokerRoad", true);
    ASSERT_TRUE(road && jokerRoad);
    const std::vector<Vector3>& drawn = jokerRoad->GetComponent<engine::MeshFilter>()->SharedMesh()->Vertices();
    const std::vector<Vector3>& solid = generator.JokerRoad().vertices;
    ASSERT_EQ(drawn.size(), solid.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // Two faces in one plane flicker; two centimetres apart the nearer always wins the depth test.
        EXPECT_NEAR(drawn[i].y - solid[i].y, 0.02f, 1e-5f) << i;
        // Only the height may differ; a sideways shift would draw the joker away from where it is
        // driven.
        EXPECT_EQ(drawn[i].x, solid[i].x);
        EXPECT_EQ(drawn[i].z, solid[i].z);
    }
    // The lift belongs to the joker's drawn mesh alone. The circuit's mesh and the joker's
    // collider stay at the height of the built geometry.
    EXPECT_EQ(road->GetComponent<engine::MeshFilter>()->SharedMesh()->Vertices(), generator.Road().vertices);
    EXPECT_EQ(jokerRoad->GetComponent<engine::MeshCollider>()->Vertices(), solid) << "the cars feel no step";
}

TEST_F(TrackGeneratorTest, PlacesObjectsAlongTheirLineFacingAlongIt) {
    TrackGenerator& generator = Generate(Ring);
    WaypointRoute& route = *generator.Route();

    SceneObject* slot = SearchUtil::FindGORecursive(&generator.GetTransform(), "Slot", true);
    ASSERT_NE(slot, nullptr);
    // A distance of -6 lies before the start of the closed line. The expected pose comes from the
    // same route call, so the placement must read negative distances as the route does.
    const auto point = route.GetRoutePoint(-6, false);
    EXPECT_EQ(slot->Tag(), "Respawn");
    // A positive side is to the right of the running direction, in metres.
    EXPECT_TRUE(
        Near(slot->GetTransform().Position(), point.position + RoadGeometry::RightOf(point.direction) * 2.0f, 1e-3f));
    EXPECT_TRUE(Near(slot->GetTransform().Forward(), point.direction, 1e-3f));

    SceneObject* gate = SearchUtil::FindGORecursive(&generator.GetTransform(), "Gate", true);
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(Near(gate->GetTransform().Position(), generator.JokerRoute()->GetRoutePosition(30), 1e-3f));
    // The child listed in the placement's JSON is created beneath the placed object.
    EXPECT_EQ(gate->GetTransform().ChildCount(), 1);

    // Beyond the end of an open line: at its end, still facing the way it ran.
    SceneObject* end = SearchUtil::FindGORecursive(&generator.GetTransform(), "End", true);
    ASSERT_NE(end, nullptr);
    // The joker is only about 85 m long measured along its points, so a distance of 500 stops at
    // the last one.
    EXPECT_TRUE(Near(end->GetTransform().Position(), Vector3(-40, 0, 0), 1e-3f));
    EXPECT_LT(end->GetTransform().Forward().x, -0.5f);
}

TEST_F(TrackGeneratorTest, AMovedTrackKeepsItsRoadInItsOwnSpace) {
    const TrackGenerator& still = Generate(Ring);
    // A copy, not a reference: the generator that owns the geometry is destroyed on the next line.
    const RoadGeometry reference = still.Road();
    // Removes the first track before the second is built, so that the two do not stand in the
    // scene together. The variable still must not be used after this.
    engine::DestroyNow(&still.GetSceneObject());

    SceneObject& parent = SceneObject::Create("Moved");
    parent.GetTransform().SetPosition({100, 5, -30});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    TrackGenerator& moved = Generate(Ring, &parent);

    ASSERT_EQ(moved.Road().vertices.size(), reference.vertices.size());
    // The odd step lands on left and right edges in turn while comparing only some of the
    // vertices.
    for (std::size_t i = 0; i < reference.vertices.size(); i += 17) {
        EXPECT_TRUE(Near(moved.Road().vertices[i], reference.vertices[i], 1e-3f)) << "vertex " << i;
    }
    // Waypoints are checked in world space, where the parent's shift and turn must show; the
    // road's vertices above stay in the track's own space.
    EXPECT_TRUE(Near(moved.Route()->waypoints[0]->Position(), parent.GetTransform().TransformPoint({40, 0, 0}), 1e-3f));
}

TEST_F(TrackGeneratorTest, BuildsOnceAndSkipsPlacementsOnAMissingJoker) {
    testing_support::LogCapture log;
    // A line without a joker, and one placement that asks for it.
    TrackGenerator& generator = Generate(R"({"line": {"points": [[0, 0, 0], [0, 0, 50], [50, 0, 50]]},
                                             "placements": [{"name": "Lost", "line": "joker"}]})");

    EXPECT_EQ(generator.JokerRoute(), nullptr);
    EXPECT_TRUE(generator.JokerRoad().vertices.empty());
    EXPECT_EQ(SearchUtil::FindGORecursive(&generator.GetTransform(), "Lost", true), nullptr);
    EXPECT_TRUE(log.Contains("joker line it does not have"));
    // A generator that has built its track refuses a second one, even a valid one, and the single
    // tagged route shows that nothing was added.
    EXPECT_FALSE(generator.Generate(*TrackData::Parse(Ring, "again")));
    EXPECT_EQ(SceneObject::FindSceneObjectsWithTag(WaypointRoute::Tag).size(), 1u);
}

} // namespace

// A straight 100 m road with a gravel stretch in its middle and grass verges.
constexpr const char* Strip = R"({
    "line": {"points": [[0, 0, 0], [0, 0, 50], [0, 0, 100]], "closed": false, "smooth": false, "width": 8,
             "sections": [{"from": 40, "to": 60, "surface": "Road2"}], "verge": {"width": 5, "surface": "RoadSide"}},
    "groups": [{"name": "RaceObjects", "tag": "Respawn", "position": [3, 0, 0]}],
    "placements": [{"name": "Grouped", "distance": 20, "side": 1, "group": "RaceObjects", "active": false},
                   {"name": "Stray", "distance": 30, "group": "Missing"}]
})";

// The surface a wheel's ray from above meets at a distance along the strip and a side offset.
std::string SurfaceAt(float distance, float side) {
    // The strip runs from the origin along +z, so the distance goes into z and the side offset
    // into x.
    engine::RaycastHit hit;
    const int roadMask = engine::LayerMask::Bit(Module::Core::Layers::Road());
    if (!engine::Physics::Raycast(Vector3(side, 5, distance), Vector3::Down(), hit, 10, roadMask)) {
        return "nothing";
    }
    // The ray reports the nearest hit from above, so where a section lies over the road it is the
    // section's tag that comes back.
    return hit.sceneObject->Tag();
}

TEST_F(TrackGeneratorTest, LaysSectionsOverTheRoadAndVergesBesideIt) {
    Generate(Strip);

    // The road reaches 4 m to each side and the verge 5 m beyond, to 9 m. Offsets of 6 and -8 thus
    // meet grass and 9.5 meets nothing. The gravel runs from 40 to 60 m, so 50 is on it and 65 is
    // past it, and beside it the verge carries on.
    const struct {
        float distance;
        float side;
        const char* surface;
    } cases[] = {{20, 0, "Untagged"}, {50, 0, "Road2"},     {50, 3.5f, "Road2"},  {65, 0, "Untagged"},
                 {20, 6, "RoadSide"}, {50, -8, "RoadSide"}, {20, 9.5f, "nothing"}};
    for (const auto& c : cases) {
        EXPECT_EQ(SurfaceAt(c.distance, c.side), c.surface) << c.distance << " m along, " << c.side << " m aside";
    }
}

TEST_F(TrackGeneratorTest, PlacesObjectsInTheirGroupWhereTheLineSays) {
    testing_support::LogCapture log;
    TrackGenerator& generator = Generate(Strip);

    SceneObject* group = SearchUtil::FindGORecursive(&generator.GetTransform(), "RaceObjects", true);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Tag(), "Respawn");
    // Searched for beneath the group, which also proves the parent.
    SceneObject* grouped = SearchUtil::FindGORecursive(&group->GetTransform(), "Grouped", true);
    ASSERT_NE(grouped, nullptr);
    EXPECT_FALSE(grouped->ActiveSelf());
    // The line's pose, whatever the group's own offset.
    EXPECT_TRUE(Near(grouped->GetTransform().Position(), Vector3(1, 0, 20), 1e-3f));
    // A placement that names an unknown group is dropped with a message, not hung directly under
    // the track.
    EXPECT_EQ(SearchUtil::FindGORecursive(&generator.GetTransform(), "Stray", true), nullptr);
    EXPECT_TRUE(log.Contains("group 'Missing' it does not have"));
}
