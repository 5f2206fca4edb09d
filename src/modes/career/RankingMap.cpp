/*
 * Reads a race's ranking rule from JSON; a missing key leaves the member at the value it already
 * had.
 */
#include "modes/career/RankingMap.h"

#include "engine/core/Json.h"

namespace Module::Core {

void from_json(const engine::Json& json, RankingMap& map) {
    map.rank = engine::JsonValue(json, "rank", map.rank);
    map.group = engine::JsonValue(json, "group", map.group);
    map.eliminate = engine::JsonValue(json, "eliminate", map.eliminate);
}

} // namespace Module::Core
