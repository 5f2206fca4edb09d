/*
 * Keeps the template names of one context and pairs each loadable one with an unattached menu that
 * tells its class. Read only stores names and drops the old pairs; the first lookup loads the
 * templates through Entries, and later lookups reuse the result until the next Read.
 */
#include "ui/menus/MenuTemplateList.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Module::UI {

void MenuTemplateList::Read(const engine::Json& list) {
    names.clear();
    entries.clear();
    resolved = false;
    if (!list.is_array()) {
        return;
    }
    for (const engine::Json& name : list) {
        // An element that is not a string becomes an empty slot, so positions match the content
        // array: ["a", 3, "b"] is stored as "a", "", "b".
        names.push_back(name.is_string() ? name.get<std::string>() : std::string());
    }
}

std::string MenuTemplateList::FullName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle returns malloc memory, freed here after name has copied it; free accepts the
    // null of a failed call.
    std::free(demangled);
    return name;
}

const std::vector<MenuTemplateList::Entry>& MenuTemplateList::Entries() const {
    if (resolved) {
        return entries;
    }
    // Set before loading, so a missing template is warned about once per Read and not at every
    // lookup.
    resolved = true;
    for (const std::string& name : names) {
        if (name.empty()) {
            continue;
        }
        engine::Prefab* prefab = engine::Prefab::Load(name);
        if (!prefab) {
            engine::Log::Warning("UI menu template '{}' is listed but missing", name);
            continue;
        }
        if (std::shared_ptr<const Menu> menu = RootMenuOf(*prefab)) {
            entries.push_back({prefab, std::move(menu)});
        }
    }
    return entries;
}

std::shared_ptr<Menu> MenuTemplateList::RootMenuOf(const engine::Prefab& prefab) {
    const engine::Json& data = prefab.Data();
    auto components = data.find("components");
    if (components == data.end() || !components->is_array()) {
        return nullptr;
    }
    // A template of a menu class this build does not have yet stays out of the lookups without a word.
    for (const engine::Json& component : *components) {
        std::unique_ptr<engine::Component> made =
            engine::ComponentRegistry::Create(engine::JsonValue<std::string>(component, "type", ""));
        if (auto* menu = dynamic_cast<Menu*>(made.get())) {
            // Hands the menu over to the shared_ptr; without the release, both owners would delete
            // it.
            made.release();
            return std::shared_ptr<Menu>(menu);
        }
    }
    return nullptr;
}

} // namespace Module::UI
