/*
 * Loads the race scene's prefabs, menu list and sounds from content data.
 */
#include "ui/menus/IngameAssets.h"

#include "engine/core/Json.h"
#include "ui/menus/TemplateReference.h"

namespace Module::UI {

bool IngameAssets::Deserialize(const engine::Json& data) {
    HostPrefab = LoadTemplate(data, "HostPrefab");
    NotifyPrefab = LoadTemplate(data, "NotifyPrefab");
    CounterPrefab = LoadTemplate(data, "CounterPrefab");
    // Named lookup needs a JSON object, hence the check; without a list an empty array is read.
    menus.Read(data.is_object() ? data.value("menus", engine::Json::array()) : engine::Json::array());
    audio.Read(data);
    return true;
}

} // namespace Module::UI
