/*
 * Turns a track's JSON text into a TrackData. Load checks the name, reads the file and hands the
 * text to Parse, which reads the racing line and the joker first, because a malformed one refuses
 * the whole track. The remaining parts are optional: a bad section, group or placement is skipped
 * with a warning and the rest still loads. Fields that are absent keep the defaults of the
 * structs.
 */
#include "cars/track/TrackData.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/math/MathFunctions.h"
#include "engine/render/JsonVectors.h"
#include "engine/resources/Content.h"

#include <algorithm>
#include <cmath>

namespace Module::Cars {

using engine::Json;
using engine::JsonValue;
using engine::Log;

namespace {

// A section needs a surface and a stretch of positive length; others are reported and skipped.
void ReadSections(const Json& data, std::string_view origin, const char* which, TrackData::Line& line) {
    const auto sections = data.find("sections");
    if (sections == data.end() || !sections->is_array()) {
        return;
    }
    for (std::size_t i = 0; i < sections->size(); ++i) {
        const Json& entry = (*sections)[i];
        TrackData::Section section{JsonValue(entry, "from", 0.0f), JsonValue(entry, "to", 0.0f),
                                   JsonValue<std::string>(entry, "surface", ""),
                                   JsonValue<std::string>(entry, "material", "")};
        // Written as !(to > from) and not as to <= from, so that a NaN fails as well; the finite
        // test then refuses an infinite end. From 0 to 100 passes, from 100 to 100 is skipped.
        if (section.surface.empty() || !(section.to > section.from) || !std::isfinite(section.to - section.from)) {
            Log::Warning("Track '{}': section {} of the {} needs a \"surface\" and \"from\" < \"to\"; skipped", origin,
                         i, which);
            continue;
        }
        line.sections.push_back(std::move(section));
    }
}

// Leaves vergeWidth at 0, which means no verge, unless the width is positive and finite. The
// surface and material are read only after that test and keep their defaults when absent.
void ReadVerge(const Json& data, std::string_view origin, const char* which, TrackData::Line& line) {
    const auto verge = data.find("verge");
    if (verge == data.end()) {
        return;
    }
    const float width = JsonValue(*verge, "width", 0.0f);
    if (!(width > 0.0f) || !std::isfinite(width)) {
        Log::Warning("Track '{}': the verge of the {} has no usable width; none laid", origin, which);
        return;
    }
    line.vergeWidth = width;
    line.vergeSurface = JsonValue(*verge, "surface", line.vergeSurface);
    line.vergeMaterial = JsonValue(*verge, "material", line.vergeMaterial);
}

// A line needs two or more well-formed points; anything wrong in it is reported and the line refused.
std::optional<TrackData::Line> ReadLine(const Json& data, std::string_view origin, const char* which) {
    TrackData::Line line;
    const auto points = data.find("points");
    if (!data.is_object() || points == data.end() || !points->is_array() || points->size() < 2) {
        Log::Error("Track '{}': the {} needs a \"points\" list of two or more [x, y, z] points", origin, which);
        return std::nullopt;
    }
    for (std::size_t i = 0; i < points->size(); ++i) {
        const auto point = engine::JsonToVector3((*points)[i]);
        // One bad point refuses the whole line: leaving it out would shift the indices of the
        // points after it, and finishWaypoint counts by those indices.
        if (!point) {
            Log::Error("Track '{}': point {} of the {} is not [x, y, z]", origin, i, which);
            return std::nullopt;
        }
        line.points.push_back(*point);
    }
    line.closed = JsonValue(data, "closed", line.closed);
    line.smooth = JsonValue(data, "smooth", line.smooth);
    line.finishWaypoint = JsonValue(data, "finishWaypoint", line.finishWaypoint);
    line.surface = JsonValue(data, "surface", line.surface);
    line.material = JsonValue(data, "material", line.material);
    // Read into a local first, so that an unusable value leaves the default in line.width, which
    // is also the number the warning prints.
    const float width = JsonValue(data, "width", line.width);
    if (width > 0.0f && std::isfinite(width)) {
        line.width = width;
    } else {
        Log::Warning("Track '{}': the {} has no usable width; using {} m", origin, which, line.width);
    }
    ReadSections(data, origin, which, line);
    ReadVerge(data, origin, which, line);
    return line;
}

// An entry without "line" belongs to the racing line. The complete entry is kept as the object's
// data, placement keys included, and TrackGenerator later adds the pose to a copy of it.
std::optional<TrackData::Placement> ReadPlacement(const Json& data, std::string_view origin, std::size_t index) {
    const std::string line = JsonValue<std::string>(data, "line", "main");
    if (!data.is_object() || (line != "main" && line != "joker")) {
        Log::Warning("Track '{}': placement {} is not object data on the \"main\" or \"joker\" line; skipped", origin,
                     index);
        return std::nullopt;
    }
    return TrackData::Placement{line == "joker", JsonValue(data, "distance", 0.0f), JsonValue(data, "side", 0.0f),
                                JsonValue<std::string>(data, "group", ""), data};
}

// Limits the name to a single path component: without '/', '\' or '.', it cannot lead out of the
// tracks folder. "oval_2" passes; "../oval", "oval.json" and an empty name do not.
bool IsPlainName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

} // namespace

std::optional<TrackData> TrackData::Parse(std::string_view text, std::string_view origin) {
    const auto data = engine::ParseJson(text);
    if (!data || !data->is_object()) {
        Log::Error("Track '{}' is not a JSON object", origin);
        return std::nullopt;
    }
    TrackData track;
    // Without a "line" key a null value goes in, which ReadLine refuses because it is not an
    // object, so a missing line and a malformed one end the same way.
    auto line = ReadLine(data->value("line", Json()), origin, "racing line");
    if (!line) {
        return std::nullopt;
    }
    track.line = std::move(*line);
    if (const auto joker = data->find("joker"); joker != data->end()) {
        track.joker = ReadLine(*joker, origin, "joker line");
        if (!track.joker) {
            return std::nullopt;
        }
        // Set after reading, over whatever the file says and over the default of closed = true,
        // which ReadLine leaves when the key is absent.
        track.joker->closed = false;
        track.joker->smooth = true;
    }
    const float spacing = JsonValue(*data, "spacing", DefaultSpacing);
    // A spacing of 0.1 becomes 0.5 and one of 200 becomes 50; a value that is not finite gives the
    // default of 2.
    track.spacing = std::isfinite(spacing) ? engine::math::Clamp(spacing, MinSpacing, MaxSpacing) : DefaultSpacing;
    if (const auto groups = data->find("groups"); groups != data->end() && groups->is_array()) {
        for (std::size_t i = 0; i < groups->size(); ++i) {
            const Json& group = (*groups)[i];
            // The name is required because placements refer to their group by it. The group itself
            // stays raw JSON until TrackGenerator builds it.
            if (!group.is_object() || JsonValue<std::string>(group, "name", "").empty()) {
                Log::Warning("Track '{}': group {} is not object data with a name; skipped", origin, i);
                continue;
            }
            track.groups.push_back(group);
        }
    }
    if (const auto placements = data->find("placements"); placements != data->end() && placements->is_array()) {
        for (std::size_t i = 0; i < placements->size(); ++i) {
            if (auto placement = ReadPlacement((*placements)[i], origin, i)) {
                track.placements.push_back(std::move(*placement));
            }
        }
    }
    // Terrain that is not an object is passed over without a message, as are groups, placements
    // and scenery that are not arrays.
    if (const auto terrain = data->find("terrain"); terrain != data->end() && terrain->is_object()) {
        track.terrain = TerrainData::Read(*terrain, origin);
    }
    if (const auto scenery = data->find("scenery"); scenery != data->end() && scenery->is_array()) {
        for (const Json& entry : *scenery) {
            if (auto kind = SceneryKind::Read(entry, origin)) {
                track.scenery.push_back(std::move(*kind));
            }
        }
    }
    return track;
}

std::optional<TrackData> TrackData::Load(std::string_view name) {
    // Checked before the path is put together, since the name goes into it as it is.
    if (!IsPlainName(name)) {
        Log::Error("'{}' is not a track name (letters, digits, '_' and '-' only)", name);
        return std::nullopt;
    }
    const auto path = engine::Content::Root() / "tracks" / (std::string(name) + ".json");
    const auto text = engine::Content::ReadText(path);
    if (!text) {
        Log::Error("Track '{}' does not exist under content/tracks", name);
        return std::nullopt;
    }
    return Parse(*text, name);
}

} // namespace Module::Cars
