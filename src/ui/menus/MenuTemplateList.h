#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MissingReferenceException.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace Module::UI {

// The menu templates of one context, each known by the menu class on its root. Content data: an array of template
// names; an empty name is an empty slot.
class MenuTemplateList {
public:
    void Read(const engine::Json& names);
    const std::vector<std::string>& Names() const { return names; }

    // The first template whose menu is a T (the class or a subclass of it). Throws MissingReferenceException
    // ("UI Menu prefab not found for type <T>") when there is none.
    template <typename T> const engine::Prefab& Find() const {
        for (const Entry& entry : Entries()) {
            if (dynamic_cast<const T*>(entry.menu.get()) != nullptr) {
                return *entry.prefab;
            }
        }
        throw MissingReferenceException("UI Menu prefab not found for type " + FullName(typeid(T)));
    }

    // A class's name with its namespaces ("Module::UI::MainMenu").
    static std::string FullName(const std::type_info& type);
    // An unattached instance of the menu class on the template's root, which answers what class it is and can open
    // that class; null when the root holds no menu of a class this build has.
    static std::shared_ptr<Menu> RootMenuOf(const engine::Prefab& prefab);

private:
    // A template with an unattached instance of the menu class on its root, which answers what class it is.
    struct Entry {
        engine::Ref<engine::Prefab> prefab;
        std::shared_ptr<const Menu> menu;
    };

    const std::vector<Entry>& Entries() const;

    std::vector<std::string> names;
    mutable std::vector<Entry> entries;
    mutable bool resolved = false;
};

} // namespace Module::UI
