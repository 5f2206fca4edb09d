/*
 * Reads one scenery entry from a track's JSON into a SceneryKind. Read insists on a name and the
 * two lists, but is lenient further in: a bad solid block or a bad item is dropped and the rest of
 * the kind survives. ReadItem judges a single item and stays silent, leaving Read to count the
 * failures and report them together.
 */
#include "cars/track/SceneryData.h"

#include "engine/core/Log.h"
#include "engine/render/JsonVectors.h"

#include <cmath>

namespace Module::Cars {

using engine::JsonValue;
using engine::Log;

namespace {

std::optional<SceneryKind::Item> ReadItem(const engine::Json& entry) {
    // The sixth value is optional and a missing one means not solid: [1, 0, 2, 90, 1] is accepted.
    if (!entry.is_array() || entry.size() < 5) {
        return std::nullopt;
    }
    for (const engine::Json& value : entry) {
        // All the values are checked, the solid flag included, so it has to be a number such as 0
        // or 1; JSON true makes the item unusable.
        if (!value.is_number() || !std::isfinite(value.get<float>())) {
            return std::nullopt;
        }
    }
    SceneryKind::Item item{{entry[0].get<float>(), entry[1].get<float>(), entry[2].get<float>()},
                           entry[3].get<float>(),
                           entry[4].get<float>(),
                           entry.size() > 5 && entry[5].get<float>() != 0.0f};
    // A zero or negative scale would flatten the prop or turn it inside out.
    if (!(item.scale > 0.0f)) {
        return std::nullopt;
    }
    return item;
}

} // namespace

std::optional<SceneryKind> SceneryKind::Read(const engine::Json& data, std::string_view origin) {
    SceneryKind kind;
    kind.name = JsonValue<std::string>(data, "name", "");
    kind.layer = JsonValue<std::string>(data, "layer", "");
    const auto parts = data.find("parts");
    const auto items = data.find("items");
    if (kind.name.empty() || parts == data.end() || !parts->is_array() || items == data.end() || !items->is_array()) {
        Log::Warning("Track '{}': a scenery entry needs a \"name\", \"parts\" and \"items\"; skipped", origin);
        return std::nullopt;
    }
    for (const engine::Json& part : *parts) {
        kind.parts.push_back({JsonValue<std::string>(part, "mesh", ""), JsonValue<std::string>(part, "material", "")});
    }
    // Without a readable size kind.solid stays empty, and then no colliders are built even for
    // items marked solid.
    if (const auto solid = data.find("solid"); solid != data.end() && solid->is_object()) {
        if (const auto size = engine::JsonToVector3(solid->value("size", engine::Json()))) {
            kind.solid = Solid{*size, JsonValue<std::string>(*solid, "layer", "Obstacle")};
        }
    }
    if (items->size() > MaxItems) {
        Log::Warning("Track '{}': scenery '{}' has {} items; only the first {} are placed", origin, kind.name,
                     items->size(), MaxItems);
    }
    std::size_t unusable = 0;
    // The limit counts entries read, not items kept: unusable ones among the first MaxItems are
    // not made up for by later ones.
    for (std::size_t i = 0; i < items->size() && i < MaxItems; ++i) {
        if (auto item = ReadItem((*items)[i])) {
            kind.items.push_back(*item);
        } else {
            ++unusable;
        }
    }
    if (unusable > 0) {
        Log::Warning("Track '{}': {} items of scenery '{}' are not [x, y, z, yaw, scale, solid]; skipped", origin,
                     unusable, kind.name);
    }
    return kind;
}

} // namespace Module::Cars
