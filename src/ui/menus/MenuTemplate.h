#pragma once

#include "engine/core/JsonFwd.h"

#include <memory>
#include <string>

namespace engine {
class SceneObject;
}

namespace Module::UI {

class Menu;

// A menu class known by one of its templates, as a widget's field names it ("openMenu": "menu_StoreMenu"): it lets
// the widget open that class, or recognise it, without naming a class of a subsystem built on top of the UI. Empty
// when the field names no template, or the template's menu class is not part of this build.
class MenuTemplate {
public:
    MenuTemplate() = default;
    explicit MenuTemplate(const std::string& templateName);

    // The template named by the field; a named template that is missing is logged.
    void Read(const engine::Json& data, const char* key);

    explicit operator bool() const { return prototype != nullptr; }
    // An unattached instance of the class, for class tests; null when empty.
    const Menu* Prototype() const { return prototype.get(); }
    template <typename T> bool Is() const { return dynamic_cast<const T*>(prototype.get()) != nullptr; }
    // The menu is of exactly this class.
    bool IsClassOf(const Menu* menu) const;
    // The class's live instance, or null.
    Menu* Instance() const;
    // Opens the class (its static Show); the instance's object, or null.
    engine::SceneObject* Create(float showDelay = 0.0f) const;

private:
    void Resolve(const std::string& templateName, const char* key);

    std::shared_ptr<Menu> prototype;
};

} // namespace Module::UI
