/*
 * Resolves the template name held in a JSON field to its prefab: an empty name gives null
 * silently, an unknown one gives null after a warning.
 */
#include "ui/menus/TemplateReference.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

#include <string>

namespace Module::UI {

engine::Prefab* LoadTemplate(const engine::Json& data, const char* key) {
    const std::string name = engine::JsonValue<std::string>(data, key, "");
    if (name.empty()) {
        return nullptr;
    }
    engine::Prefab* prefab = engine::Prefab::Load(name);
    if (!prefab) {
        engine::Log::Warning("UI template '{}' named by '{}' is missing", name, key);
    }
    return prefab;
}

} // namespace Module::UI
