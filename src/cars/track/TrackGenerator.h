#pragma once

#include "cars/track/RoadGeometry.h"
#include "cars/track/TrackData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <map>
#include <string>

namespace engine {
class Material;
class SceneObject;
class Transform;
} // namespace engine

namespace Module::Cars {

class WaypointRouteBase;
class WaypointRoute;
class WaypointJokerRoute;
struct TerrainMesh;

// Builds a track under its object from a track file when the scene loads:
// - "WaypointRoute" (tagged so) with the route and one waypoint child per point of the racing line;
// - "JokerWaypointRoute" (tagged so) for the joker branch, when the track has one;
// - "Road" and "JokerRoad" on the road layer, tagged with their surface, with a mesh laid along the route's line
//   drawn with the material the track names for it (else the surface's "mat_Surface_<tag>")
//   and a collider of the same triangles; over them the stretches of another surface ("RoadSection_<n>",
//   "JokerRoadSection_<n>") and under them the verges ("RoadVerge", "JokerRoadVerge"), when the line has them;
// - "Terrain": the ground around the road in pieces ("Terrain_<n>") and its "Water", when the track has them; drawn
//   only, as no car reaches beyond the verges;
// - "Scenery": the trackside props, merged by kind and square, with colliders where a car can reach them;
// - the groups, then the placed objects (spawn points, checkpoints, lap and joker triggers) along the lines.
// Data: {"track": "<name in content/tracks>"}.
class TrackGenerator : public engine::Component {
public:
    static constexpr const char* TypeName = "TrackGenerator";

    std::string track;

    void Deserialize(const engine::Json& data) override;

    // Builds the pieces once; false (with a logged reason) when they were built already.
    bool Generate(const TrackData& data);

    WaypointRoute* Route() const { return route.Get(); }
    WaypointJokerRoute* JokerRoute() const { return jokerRoute.Get(); }
    const RoadGeometry& Road() const { return road; }
    const RoadGeometry& JokerRoad() const { return jokerRoad; }

protected:
    void OnCreate() override;

private:
    template <typename Route> Route& BuildRoute(const char* name, const TrackData::Line& line);
    // The road's mesh is drawn `drawLift` above its collider.
    RoadGeometry BuildRoad(const std::string& name, WaypointRouteBase& line, const TrackData::Line& data, float spacing,
                           float drawLift = 0.0f);
    // A strip's surface tag and the material it is drawn with (the tag's own when empty).
    struct Look {
        const std::string& surface;
        const std::string& material;
    };
    RoadGeometry LayRoad(const std::string& name, const Look& look, std::vector<engine::Vector3> centre, float width,
                         bool closed, float drawLift = 0.0f);
    void BuildTerrain(const TerrainData& terrain);
    void AddDrawnMesh(engine::SceneObject& parent, const std::string& name, const TerrainMesh& geometry,
                      engine::Material* material);
    void BuildGroups(const TrackData& data);
    void Place(const TrackData::Placement& placement);
    engine::SceneObject& Child(const std::string& name);

    engine::Ref<WaypointRoute> route;
    engine::Ref<WaypointJokerRoute> jokerRoute;
    RoadGeometry road;
    RoadGeometry jokerRoad;
    std::map<std::string, engine::Transform*, std::less<>> groups;
    bool generated = false;
};

} // namespace Module::Cars
