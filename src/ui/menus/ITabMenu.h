#pragma once

namespace engine {
class SceneObject;
}

namespace Module::UI {

class Menu;

// Marks a menu class that keeps tab groups: the menu base's tab operations (Menu::Subscribe, UnSubscribe,
// OnTabClick) serve it, and only menus that declare it get them. Buttons with a tab group find their menu with Find.
class ITabMenu {
public:
    virtual ~ITabMenu() = default;

    // The nearest menu declaring tab groups on the object or among its parents (inactive ones included); null when
    // there is none.
    static Menu* Find(const engine::SceneObject& from);
};

} // namespace Module::UI
