/*
 * Builds a track's scene objects under the component's own object. OnCreate loads the named file
 * and passes it to Generate, which works in a fixed order: routes, the roads sampled along them,
 * terrain, scenery, groups and finally placements. The order matters because a road is sampled
 * from an initialized route, and Place looks up the routes and groups that were made before it.
 * Each strip of road goes through LayRoad, which moves its points into this object's space and
 * makes both the drawn mesh and the collider.
 */
#include "cars/track/TrackGenerator.h"

#include "cars/routes/WaypointJokerRoute.h"
#include "cars/routes/WaypointRoute.h"
#include "cars/track/SceneryBatches.h"
#include "cars/track/TerrainMesh.h"
#include "cars/track/TrackAssets.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Content.h"
#include "engine/resources/Resources.h"
#include "foundation/constants/Layers.h"

#include <algorithm>

namespace Module::Cars {

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

// How far back the direction is read where a line ends (its own tangent is zero there).
constexpr float EndTangentStep = 0.1f;
// Heights of a section over its road and of a verge under it, metres: enough for the wheels' rays to meet the
// upper surface first, too little for a car to feel as a step.
constexpr float SectionLift = 0.01f;
constexpr float VergeDrop = 0.05f;
// The joker road is drawn this far above its collider: where it branches off and rejoins it lies on the circuit,
// and two faces in one plane flicker as the depth test picks either. The cars drive on the colliders as they are.
constexpr float JokerDrawLift = 0.02f;

// The look of a surface: the material the track names for it, else "mat_Surface_<tag>", else the untagged
// surface's.
engine::Material* SurfaceMaterial(const std::string& surface, const std::string& material) {
    // TrackMaterial has already logged a missing name, so falling back to the surface's own look
    // needs no message here.
    if (engine::Material* named = material.empty() ? nullptr : TrackMaterial(material)) {
        return named;
    }
    const std::string name = "mat_Surface_" + surface;
    if (engine::Content::FindAsset(name)) {
        return engine::Resources::Load<engine::Material>(name);
    }
    return engine::Resources::Load<engine::Material>("mat_Surface_Untagged");
}

} // namespace

void TrackGenerator::Deserialize(const engine::Json& data) {
    track = engine::JsonValue(data, "track", track);
}

void TrackGenerator::OnCreate() {
    // Generate is public, so the track may have been built from given data before this hook runs;
    // the named file is then not read at all.
    if (generated) {
        return;
    }
    if (track.empty()) {
        engine::Log::Error("The track generator on '{}' names no track", GetSceneObject().Name());
        return;
    }
    if (auto data = TrackData::Load(track)) {
        Generate(*data);
    }
}

bool TrackGenerator::Generate(const TrackData& data) {
    if (generated) {
        engine::Log::Warning("The track on '{}' is built already", GetSceneObject().Name());
        return false;
    }
    // Set before the first piece is made, so a second call is refused even if it comes while the
    // objects are still being created.
    generated = true;
    WaypointRoute& main = BuildRoute<WaypointRoute>("WaypointRoute", data.line);
    // The route has its waypoints and all its settings before Initialize, and is initialized
    // before BuildRoad samples it and asks whether it is closed.
    main.routeType = data.line.closed ? WaypointRoute::RouteType::ClosedCircuit : WaypointRoute::RouteType::OpenRoute;
    main.smoothRoute = data.line.smooth;
    main.finishWaypointIndex = data.line.finishWaypoint;
    main.Initialize();
    route = &main;
    road = BuildRoad("Road", main, data.line, data.spacing);
    if (data.joker) {
        WaypointJokerRoute& joker = BuildRoute<WaypointJokerRoute>("JokerWaypointRoute", *data.joker);
        joker.Initialize();
        jokerRoute = &joker;
        jokerRoad = BuildRoad("JokerRoad", joker, *data.joker, data.spacing, JokerDrawLift);
    }
    if (data.terrain) {
        BuildTerrain(*data.terrain);
    }
    if (!data.scenery.empty()) {
        SceneryBatches::Build(data.scenery, Child("Scenery"));
    }
    BuildGroups(data);
    for (const TrackData::Placement& placement : data.placements) {
        Place(placement);
    }
    return true;
}

// Makes the route's object with one waypoint child per point, in file order, so that waypoints[i]
// is point i of the line. WaypointTracker finds the route by the tag set here. The route is
// returned uninitialized: the caller sets its options and then calls Initialize.
template <typename Route> Route& TrackGenerator::BuildRoute(const char* name, const TrackData::Line& line) {
    SceneObject& object = Child(name);
    object.SetTag(Route::Tag);
    Route& added = object.AddComponent<Route>();
    for (std::size_t i = 0; i < line.points.size(); ++i) {
        SceneObject& waypoint = SceneObject::Create("WP_" + std::to_string(i), GetSceneObject().GetScene());
        waypoint.GetTransform().SetParent(&object.GetTransform(), false);
        waypoint.GetTransform().SetLocalPosition(line.points[i]);
        added.waypoints.emplace_back(&waypoint.GetTransform());
    }
    return added;
}

// The geometry returned is that of the road strip alone; sections and verge are added to the scene
// but not reported back. All of them are sampled from the same route at the same spacing.
RoadGeometry TrackGenerator::BuildRoad(const std::string& name, WaypointRouteBase& line, const TrackData::Line& data,
                                       float spacing, float drawLift) {
    RoadGeometry geometry = LayRoad(name, {data.surface, data.material}, RoadGeometry::Sample(line, spacing),
                                    data.width, line.IsClosed(), drawLift);
    for (std::size_t i = 0; i < data.sections.size(); ++i) {
        const TrackData::Section& section = data.sections[i];
        std::vector<Vector3> centre = RoadGeometry::Sample(line, spacing, section.from, section.to);
        for (Vector3& point : centre) {
            point.y += SectionLift;
        }
        // A section is a stretch with two ends, so it is laid open even on a closed circuit.
        LayRoad(name + "Section_" + std::to_string(i), {section.surface, section.material}, std::move(centre),
                data.width, false);
    }
    if (data.vergeWidth > 0.0f) {
        std::vector<Vector3> centre = RoadGeometry::Sample(line, spacing);
        for (Vector3& point : centre) {
            point.y -= VergeDrop;
        }
        // One wide strip below the road serves both sides: a 12 m road with a 6 m verge gives 12 +
        // 2 * 6 = 24 m, the middle 12 m of which lie under the road.
        LayRoad(name + "Verge", {data.vergeSurface, data.vergeMaterial}, std::move(centre),
                data.width + 2.0f * data.vergeWidth, line.IsClosed());
    }
    return geometry;
}

// The centre line comes in world space, and by value because it is converted in place. The
// geometry returned is in this object's space.
RoadGeometry TrackGenerator::LayRoad(const std::string& name, const Look& look, std::vector<Vector3> centre,
                                     float width, bool closed, float drawLift) {
    // The road object sits at this object's origin, so its mesh is in this object's space.
    for (Vector3& point : centre) {
        point = GetTransform().InverseTransformPoint(point);
    }
    SceneObject& object = Child(name);
    // A negative layer index becomes layer 0, so SetLayer is not handed one below zero.
    object.SetLayer(std::max(0, Module::Core::Layers::Road()));
    object.SetTag(look.surface);
    RoadGeometry geometry = RoadGeometry::Build(centre, width, closed);
    // With no vertices the tagged object still exists, but without mesh, renderer or collider.
    if (!geometry.vertices.empty()) {
        engine::Mesh& mesh = *object.AddComponent<engine::MeshFilter>().GetMesh();
        mesh.SetName(name);
        // The lift goes into a copy, so that the collider and the returned geometry keep the
        // heights the cars drive on.
        std::vector<Vector3> drawn = geometry.vertices;
        for (Vector3& vertex : drawn) {
            vertex.y += drawLift;
        }
        mesh.SetVertices(drawn);
        mesh.SetNormals(geometry.normals);
        mesh.SetUv(geometry.uv);
        mesh.SetTriangles(geometry.triangles);
        object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(SurfaceMaterial(look.surface, look.material));
        object.AddComponent<engine::MeshCollider>().SetMesh(geometry.vertices, geometry.triangles);
    }
    return geometry;
}

void TrackGenerator::BuildTerrain(const TerrainData& terrain) {
    SceneObject& parent = Child("Terrain");
    // Looked up once and shared by all the pieces. It is null when the track names no material or
    // a missing one, and is passed on as it is.
    engine::Material* material = TrackMaterial(terrain.material);
    const std::vector<TerrainMesh> chunks = TerrainMesh::Build(terrain);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        AddDrawnMesh(parent, "Terrain_" + std::to_string(i), chunks[i], material);
    }
    if (terrain.water) {
        AddDrawnMesh(parent, "Water", TerrainMesh::Water(terrain, terrain.water->height),
                     TrackMaterial(terrain.water->material));
    }
}

// The vertices are already in the track's space, so the object gets no pose of its own and stays
// at its parent's origin.
void TrackGenerator::AddDrawnMesh(SceneObject& parent, const std::string& name, const TerrainMesh& geometry,
                                  engine::Material* material) {
    SceneObject& object = SceneObject::Create(name, GetSceneObject().GetScene());
    object.GetTransform().SetParent(&parent.GetTransform(), false);
    engine::Mesh& mesh = *object.AddComponent<engine::MeshFilter>().GetMesh();
    mesh.SetName(name);
    mesh.SetVertices(geometry.vertices);
    mesh.SetNormals(geometry.normals);
    mesh.SetUv(geometry.uv);
    mesh.SetColors(geometry.colors);
    mesh.SetTriangles(geometry.triangles);
    object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
}

void TrackGenerator::BuildGroups(const TrackData& data) {
    for (const engine::Json& group : data.groups) {
        SceneObject& object = engine::InstantiateData(group, &GetTransform(), nullptr, false);
        // emplace leaves an existing entry alone: of two groups with one name both objects are
        // built, but the map keeps pointing to the first. The plain pointers are used by Place
        // within the same Generate call.
        if (!groups.emplace(object.Name(), &object.GetTransform()).second) {
            engine::Log::Warning("The track on '{}' has two groups named '{}'; placements go into the first",
                                 GetSceneObject().Name(), object.Name());
        }
    }
}

// Turns a distance along a line and an offset to its side into a pose, then builds the object
// there. When the line or the named group does not exist the object is skipped, not put somewhere
// else.
void TrackGenerator::Place(const TrackData::Placement& placement) {
    // The cast gives both branches a common pointer type, which the conditional operator needs.
    // The result is null for a joker placement on a track without a joker.
    WaypointRouteBase* line = placement.onJoker ? static_cast<WaypointRouteBase*>(jokerRoute.Get()) : route.Get();
    if (!line) {
        engine::Log::Warning("The track on '{}' places an object on a joker line it does not have; skipped",
                             GetSceneObject().Name());
        return;
    }
    engine::Transform* parent = &GetTransform();
    if (!placement.group.empty()) {
        const auto group = groups.find(placement.group);
        if (group == groups.end()) {
            engine::Log::Warning("The track on '{}' places an object in a group '{}' it does not have; skipped",
                                 GetSceneObject().Name(), placement.group);
            return;
        }
        parent = group->second;
    }
    const RoutePoint point = line->GetRoutePoint(placement.distance, false);
    Vector3 direction = point.direction;
    if (direction == Vector3::Zero()) {
        // Only the direction is read further back; the position stays that of the asked distance.
        // Capping at the length first covers placements beyond the end: on a 500 m line, distances
        // 500 and 520 both read it at 499.9.
        direction = line->GetRoutePoint(std::min(placement.distance, line->length) - EndTangentStep, false).direction;
    }
    const Vector3 position = point.position + RoadGeometry::RightOf(direction) * placement.side;
    const Quaternion rotation =
        direction == Vector3::Zero() ? Quaternion::Identity() : Quaternion::LookRotation(direction);
    // The pose goes in with the data, so the placed components see it from their first hook on.
    engine::Json data = placement.object;
    const Vector3 localPosition = parent->InverseTransformPoint(position);
    // The data holds a pose relative to the parent, and a group may be turned itself, so its
    // rotation is taken out. On a road heading 120 degrees, an object in a group turned by 90 gets
    // a local yaw of 30.
    const Vector3 localAngles = (Quaternion::Inverse(parent->Rotation()) * rotation).EulerAngles();
    // These replace a "position" or "rotation" the placement's own data may carry, so the line
    // decides where the object stands.
    data["position"] = {localPosition.x, localPosition.y, localPosition.z};
    data["rotation"] = {localAngles.x, localAngles.y, localAngles.z};
    engine::InstantiateData(data, parent, nullptr, false);
}

// The new object sits at this object's origin with no turn of its own. The waypoints' local
// positions and LayRoad's converted points rely on that.
SceneObject& TrackGenerator::Child(const std::string& name) {
    SceneObject& object = SceneObject::Create(name, GetSceneObject().GetScene());
    object.GetTransform().SetParent(&GetTransform(), false);
    return object;
}

} // namespace Module::Cars
