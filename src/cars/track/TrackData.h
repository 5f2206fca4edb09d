#pragma once

#include "cars/track/SceneryData.h"
#include "cars/track/TerrainData.h"
#include "engine/core/Json.h"
#include "engine/math/Vector3.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Module::Cars {

// A track file, content/tracks/<name>.json: the racing line, an optional joker branch, and objects placed along them.
//   {"line": {"points": [[x, y, z]...], "closed": true, "smooth": true, "finishWaypoint": -1, "width": 12,
//             "surface": "<tag>", "material": "<material>",
//             "sections": [{"from": 0, "to": 100, "surface": "<tag>", "material": "<material>"}],
//             "verge": {"width": 6, "surface": "<tag>", "material": "<material>"}},
//    "joker": {"points": [...], "width": 10, "surface": "<tag>"},
//    "spacing": 2,
//    "groups": [...object data],
//    "placements": [{"line": "main" or "joker", "distance": 0, "side": 0, "group": "<name>", ...object data}],
//    "terrain": {...the height field around the road, see TerrainData},
//    "scenery": [{...one kind of prop and where it stands, see SceneryKind}]}
// Points are the waypoints in driving order, local to the generating object. A placement is ordinary object data
// (name, tag, layer, components, children) put `distance` metres along its line and `side` metres to the right of
// it, facing along it, under the group of that name when it names one. Groups are object data built under the
// generating object before the placements.
struct TrackData {
    struct Section {
        float from = 0.0f;
        float to = 0.0f;
        std::string surface;
        // Its look; the surface's own material when empty.
        std::string material;
    };

    struct Line {
        std::vector<engine::Vector3> points;
        bool closed = true;
        bool smooth = true;
        int finishWaypoint = -1;
        float width = 12.0f;
        // The road object's tag; the wheels tell "Road2", "RoadSide", "Offroad" and "Bump" apart from plain road.
        std::string surface = "Untagged";
        // The look of the road, the verge: a material asset; when empty, the surface tag's "mat_Surface_<tag>".
        std::string material;
        std::string vergeMaterial;
        // Stretches of another surface, laid just over the road between distances along the line.
        std::vector<Section> sections;
        // The ground beside the road: a strip this wide on either side, just below it; none at 0.
        float vergeWidth = 0.0f;
        std::string vergeSurface = "Offroad";
    };

    struct Placement {
        bool onJoker = false;
        float distance = 0.0f;
        float side = 0.0f;
        // The group the object goes under; the generating object itself when empty.
        std::string group;
        engine::Json object;
    };

    static constexpr float DefaultSpacing = 2.0f;
    static constexpr float MinSpacing = 0.5f;
    static constexpr float MaxSpacing = 50.0f;

    Line line;
    // Always open and smoothed: it runs from the branch-off to the rejoin point.
    std::optional<Line> joker;
    // The distance between the road's cross-sections, metres.
    float spacing = DefaultSpacing;
    std::vector<engine::Json> groups;
    std::vector<Placement> placements;
    std::optional<TerrainData> terrain;
    std::vector<SceneryKind> scenery;

    // Nothing, with a logged reason naming `origin`, when the text is not a usable track.
    static std::optional<TrackData> Parse(std::string_view text, std::string_view origin);
    // content/tracks/<name>.json; the name is a plain file name.
    static std::optional<TrackData> Load(std::string_view name);
};

} // namespace Module::Cars
