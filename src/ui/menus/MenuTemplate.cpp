/*
 * Turns a template name from content into a prototype, an unattached menu of the class on that
 * template's root. The constructor and Read both go through Resolve; class tests, instance lookup
 * and opening are then asked of the prototype, and answer false or null without one.
 */
#include "ui/menus/MenuTemplate.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuTemplateList.h"

#include <typeinfo>

namespace Module::UI {

MenuTemplate::MenuTemplate(const std::string& templateName) {
    Resolve(templateName, "menu");
}

void MenuTemplate::Read(const engine::Json& data, const char* key) {
    Resolve(engine::JsonValue<std::string>(data, key, ""), key);
}

void MenuTemplate::Resolve(const std::string& templateName, const char* key) {
    // Cleared first, so a second Read with an empty or missing template does not keep the former
    // class.
    prototype = nullptr;
    if (templateName.empty()) {
        return;
    }
    engine::Prefab* prefab = engine::Prefab::Load(templateName);
    if (!prefab) {
        engine::Log::Warning("Menu template '{}' named by '{}' is missing", templateName, key);
        return;
    }
    prototype = MenuTemplateList::RootMenuOf(*prefab);
}

bool MenuTemplate::IsClassOf(const Menu* menu) const {
    return prototype && menu != nullptr && typeid(*menu) == typeid(*prototype);
}

Menu* MenuTemplate::Instance() const {
    return prototype ? prototype->ClassInstance() : nullptr;
}

engine::SceneObject* MenuTemplate::Create(float showDelay) const {
    return prototype ? prototype->Create(showDelay) : nullptr;
}

} // namespace Module::UI
