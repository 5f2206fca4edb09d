/*
 * Shared behaviour of collectibles: fields come from the set asset, while the count comes from the
 * player's record through the subclass's GetSavedCount. Completion is derived from both and then
 * remembered.
 */
#include "modes/collections/Collection.h"

#include "engine/core/Json.h"
#include "ui/localization/CompositeFormat.h"

#include <algorithm>

namespace Module::Collections {

std::string Collection::Title() const {
    return Localization::CompositeFormat::Format("{0} {1:D2}", {GetTypeName(), Index()}).text.value_or("");
}

std::int32_t Collection::GetCollectedNum() const {
    // With 5 saved and a maximum of 3 this gives 3.
    return std::min(GetSavedCount(), MaxCount());
}

bool Collection::IsComplete() {
    // Only a true result is kept; an incomplete item asks the record again on each call.
    if (!isCollectedCache) {
        isCollectedCache = GetCollectedNum() >= MaxCount();
    }
    return isCollectedCache;
}

void Collection::Read(const engine::Json& data) {
    spriteName = engine::JsonValue(data, "spriteName", spriteName);
    index = engine::JsonValue(data, "index", index);
    id = engine::JsonValue(data, "id", id);
    yOffset = engine::JsonValue(data, "yOffset", yOffset);
    maxCount = engine::JsonValue(data, "maxCount", maxCount);
    description = engine::JsonValue(data, "description", description);
    information = engine::JsonValue(data, "information", information);
}

} // namespace Module::Collections
